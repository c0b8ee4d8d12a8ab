/*
 * Steers a frightened creature by giving its navigation agent one destination per call, and checks
 * at compile time that the table rows name flags that exist. It keeps no state between calls.
 */
#include "creatures/flee.h"

#include "base/activation.h"
#include "base/game_globals.h"
#include "base/player_state.h"
#include "creatures/creature_tables.h"
#include "platform/scene_navigation/nav_mesh_agent.h"

namespace qv {

static_assert(
    [] {
      for (const prey::GrazingRow& row : prey::kGrazingAnimals) {
        if (row.frightFlag < 0 || row.frightFlag >= PlayerState::kFrightFlags) return false;
      }
      for (const prey::CivilianRow& row : prey::kCivilians) {
        if (row.frightFlag < 0 || row.frightFlag >= PlayerState::kFrightFlags) return false;
      }
      return true;
    }(),
    "every creature watches one of the player's fright flags");

void fleeStep(PlayerState* playercol, int frightFlag, const std::vector<Ref<SceneObject>>& players,
              const glm::vec3& self, NavMeshAgent* agent) {
  // The flag is a bare index here; the assertion above covers only indices taken from the two
  // tables.
  if (!playercol || !agent || !playercol->isRunFast[frightFlag]) return;
  const SceneObject* player = at(players, InAppurchaseGlobals::count).get();
  if (!player) return;
  // With the creature at x = 10 and the player at x = 7, the target is x = 13.
  agent->setDestination(flightPoint(self, player->transform().position()));
}

}  // namespace qv
