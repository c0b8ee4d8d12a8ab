#pragma once

#include "platform/core/scene.h"

namespace qv {

// Moves the object tagged "Player" to the target's world position, through its
// CharacterController or Rigidbody when it has one; trigger and collision contacts follow at the
// next physics step. False when the scene has no active player.
bool teleportToObject(Scene& scene, SceneObject& target);

}  // namespace qv
