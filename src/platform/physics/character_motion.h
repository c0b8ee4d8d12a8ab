#pragma once

#include "platform/physics/physics_types.h"

namespace qv::physics_detail {

struct WorldState;
struct Collider;

// Moves a character's capsule through the world at once: out of anything that moved into it, up
// by the step offset, across with sliding, and back down, recording every collider it touches.
CharacterMove moveCharacter(WorldState& state, Collider& character, glm::vec3 displacement);

// Whether walkable ground lies just under the capsule, without moving it.
bool probeGround(WorldState& state, Collider& character);

}  // namespace qv::physics_detail
