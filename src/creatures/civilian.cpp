/*
 * Drives a civilian that flees while its fright flag is raised and loses the level for the player
 * when it touches a church. onStart caches the player's state and the level controller; onUpdate
 * passes the former to the flee step, and the trigger asks the latter to end the level.
 */
#include "creatures/civilian.h"

#include <string>

#include "base/activation.h"
#include "base/level_control.h"
#include "base/player_state.h"
#include "base/vocabulary.h"
#include "creatures/flee.h"
#include "platform/animation/animator_component.h"
#include "platform/core/scene.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/ui/widgets.h"

namespace qv {

void Civilian::describe(FieldTableBuilder<Civilian>& t) {
  // The registered class's row supplies two field names, so Civilian_Male binds life as "maleLife"
  // and Civilian_Female as "femaleLife".
  const prey::CivilianRow& row = t.variant<prey::CivilianRow>();
  t.field("m_animator", &Civilian::m_animator, "own animation controller, found at start")
      .field("Player", &Civilian::Player, "playable animals, by character index")
      .field("_agent", &Civilian::_agent, "own navigation agent, found at start")
      .field("playercol", &Civilian::playercol, "the player's contacts, found at start")
      .field("Game", &Civilian::Game, "the level controller, found at start")
      .field("HealthBar", &Civilian::HealthBar, "shown over the civilian while it lives")
      .field(std::string(row.lifeBar), &Civilian::life,
             "the civilian's life bar: fill 1 full, 0 dead")
      .field(std::string(row.remains), &Civilian::remains,
             "shown in the civilian's place at death");
}

void Civilian::onStart() {
  m_animator = object().getComponent<AnimatorComponent>();
  _agent = object().getComponent<NavMeshAgent>();
  playercol = scene().find<PlayerState>();
  Game = scene().find<LevelControl>();
  churchTag_ = Name(tags::kChurch);
}

void Civilian::onUpdate() {
  // The row picks the watched flag: Civilian_Female2 has 5, the last of the six in
  // PlayerState::isRunFast.
  fleeStep(playercol.get(), row().frightFlag, Player, transform().position(), _agent.get());
}

void Civilian::onTriggerEnter(SceneObject& other) {
  // The church takes a civilian in whether or not it is fleeing.
  if (!other.compareTag(churchTag_)) return;
  // Without a player the level is still lost, just with no orbit camera. The returned sequence
  // must be started here or the HUD never retires; a second escape gets an empty one.
  LevelControl* game = Game.get();
  const PlayerState* player = playercol.get();
  if (game)
    startSequence(game->loseLevel(outcome::kEscape, player ? player->cameraRotate : nullptr));
}

}  // namespace qv
