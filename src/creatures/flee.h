#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/scene_object.h"

namespace qv {

class NavMeshAgent;
class PlayerState;

// The point mirrored from the player through the creature, as far beyond it as the player is
// short of it. A player standing on the creature gives the creature's own position.
constexpr glm::vec3 flightPoint(const glm::vec3& self, const glm::vec3& player) {
  return self + (self - player);
}

// One frame of the flight that grazing animals and civilians share: while fright flag
// `frightFlag` (0..5) holds, the agent is sent to the flight point from the player at the chosen
// character index. Recomputed every frame, so the creature keeps running from wherever the player
// is now; once the flag drops nothing is sent and the agent walks on to its last point.
void fleeStep(PlayerState* playercol, int frightFlag, const std::vector<Ref<SceneObject>>& players,
              const glm::vec3& self, NavMeshAgent* agent);

}  // namespace qv
