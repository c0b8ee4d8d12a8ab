#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/handle.h"
#include "platform/render/pose.h"

namespace qv {

class AnimatorComponent;
class SceneObject;

// What the renderer remembers about one drawn object between frames: the model it resolved, the
// pose its animator's state maps to, and where it stood, so the leg cycle follows its real
// ground speed.
struct ObjectState {
  std::uint64_t key = 0;
  std::uint64_t seenFrame = 0;
  int kind = -1;
  int pattern = 0;    // wall look chosen from mainTexture, 0 for the model's own
  std::string model;  // the names kind and pattern were resolved from
  std::string mainTexture;
  Ref<AnimatorComponent> animator;
  const char* stateName = nullptr;  // the animator's state, by the address of its stored name
  std::size_t stateLength = 0;
  PoseInput pose;
  glm::vec3 lastPosition{0.0f};
  bool placed = false;
};

// The pool of object states, keyed by object handle. Entries are made when an object is first
// drawn and dropped on the frame after it was last seen; steady frames neither add nor drop.
class ObjectStates {
 public:
  ObjectStates() { index_.reserve(1024); }

  // The state of `object` for this frame, made (with its animator found) on first sight.
  ObjectState& touch(SceneObject& object, std::uint64_t frame);
  // Forgets objects not touched during `frame`.
  void sweep(std::uint64_t frame);
  std::size_t size() const { return states_.size(); }

 private:
  std::vector<ObjectState> states_;
  std::unordered_map<std::uint64_t, std::uint32_t> index_;
};

}  // namespace qv
