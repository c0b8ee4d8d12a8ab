/*
 * Folds a scene, the clock and a fixed list of progress keys into one 64-bit hash. Everything goes
 * into a single running hash, object trees first and keys last, so moving a call or a key in the
 * list changes the result.
 */
#include "bot/state_hash.h"

#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "base/vocabulary.h"
#include "platform/core/component.h"
#include "platform/core/component_type.h"
#include "platform/core/fnv1a.h"
#include "platform/core/scene.h"
#include "platform/store/progress_store.h"

namespace qv {
namespace {

// Goes depth first, an object before its children, so reordering siblings changes the hash too.
void object(Fnv1a& h, const SceneObject& o) {
  h.text(o.path());
  h.text(o.tag().str());
  h.value<std::uint64_t>(o.activeSelf() ? 1 : 0);
  const glm::vec3 p = o.transform().position();
  const glm::quat r = o.transform().rotation();
  for (float v : {p.x, p.y, p.z, r.w, r.x, r.y, r.z}) h.value(v);
  for (const Component* c : o.components()) {
    h.text(c->type().name());
    h.value<std::uint64_t>(c->enabled() ? 1 : 0);
    for (const auto& field : c->type().fields().fields()) {
      h.text(field->name());
      // A field that yields no text still leaves its name in the hash.
      h.text(field->format(*c, -1).value_or(""));
    }
  }
  for (const SceneObject* child : o.children()) object(h, *child);
}

}  // namespace

std::uint64_t stateHash(const Scene& scene, const ProgressStore& store, double time_s) {
  Fnv1a h;
  h.text(scene.name());
  h.value(time_s);
  for (const SceneObject* root : scene.roots()) object(h, *root);
  for (std::string_view key : {keys::kLevel, keys::kSavedLevel, keys::kTotalScore, keys::kCar2,
                               keys::kCar3, keys::kCar4, keys::kEating, keys::kLevelsEnded}) {
    h.text(key);
    // An absent key feeds all one bits, which keeps it apart from a stored 0.
    h.value<std::uint64_t>(store.hasKey(key) ? static_cast<std::uint64_t>(store.getInt(key))
                                             : ~0ull);
  }
  return h.result();
}

std::string hashText(std::uint64_t hash) {
  // Sixteen hex digits and the terminator; 255 becomes 00000000000000ff.
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
  return buffer;
}

}  // namespace qv
