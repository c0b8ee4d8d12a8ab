/*
 * Keeps per-object states packed in a vector, with a map from handle key to slot. Touch every
 * drawn object with a frame number, then sweep with that same number, or live entries are dropped.
 * Either call can move entries, so don't hold a returned reference across them.
 */
#include "platform/render/object_states.h"

#include "platform/animation/animator_component.h"
#include "platform/core/scene_object.h"

namespace qv {

namespace {

std::uint64_t keyOf(const SceneObject& o) {
  // Index high, generation low: a reused index with a new generation gets a fresh entry.
  return (static_cast<std::uint64_t>(o.handleIndex()) << 32) | o.handleGeneration();
}

// Players carry their animator on the object that draws; creatures may draw a child part.
AnimatorComponent* animatorFor(SceneObject& object) {
  for (SceneObject* o = &object; o; o = o->parent()) {
    if (auto* a = o->getComponent<AnimatorComponent>()) return a;
  }
  return nullptr;
}

}  // namespace

ObjectState& ObjectStates::touch(SceneObject& object, std::uint64_t frame) {
  const std::uint64_t key = keyOf(object);
  auto it = index_.find(key);
  if (it == index_.end()) {
    // The size before the append is the new entry's slot.
    it = index_.emplace(key, static_cast<std::uint32_t>(states_.size())).first;
    ObjectState& s = states_.emplace_back();
    s.key = key;
    s.animator = animatorFor(object);
  }
  ObjectState& s = states_[it->second];
  s.seenFrame = frame;
  return s;
}

void ObjectStates::sweep(std::uint64_t frame) {
  for (std::size_t i = 0; i < states_.size();) {
    if (states_[i].seenFrame == frame) {
      ++i;
      continue;
    }
    index_.erase(states_[i].key);
    // The last entry fills the gap and is checked next, as i stays put. With three entries and
    // slot 0 stale, slot 2 moves to 0. When the stale entry is itself last, this would put its
    // erased key back in the map.
    if (i + 1 != states_.size()) {
      states_[i] = std::move(states_.back());
      index_[states_[i].key] = static_cast<std::uint32_t>(i);
    }
    states_.pop_back();
  }
}

}  // namespace qv
