#pragma once

#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_types.h"

namespace qv {

// A collider's UserId is its object's handle, so whatever the world reports maps straight back to
// the object, and an event about an object freed since reads as nothing.
inline UserId userIdOf(const SceneObject& object) {
  return (static_cast<UserId>(object.handleIndex()) << 32) | object.handleGeneration();
}

// Only scene objects' handles are ever handed to the world as UserIds.
inline SceneObject* objectOf(UserId id) {
  Handled* h = handles::resolve(static_cast<uint32_t>(id >> 32), static_cast<uint32_t>(id));
  return static_cast<SceneObject*>(h);
}

}  // namespace qv
