#include "creatures/flee.h"

#include "level/activation.h"
#include "level/game_globals.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "player/player_collision.h"

namespace qv {

void fleeStep(PlayerCollision* playercol, int frightFlag,
              const std::vector<Ref<SceneObject>>& players, const glm::vec3& self,
              NavMeshAgent* agent) {
  if (!playercol || !agent || !playercol->runFast(frightFlag)) return;
  const SceneObject* player = at(players, InAppurchaseGlobals::count).get();
  if (!player) return;
  agent->setDestination(flightPoint(self, player->transform().position()));
}

}  // namespace qv
