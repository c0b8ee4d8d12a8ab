#include "creatures/civilian.h"

#include <string>

#include "creatures/flee.h"
#include "level/activation.h"
#include "level/game_manager.h"
#include "level/hud.h"
#include "level/vocabulary.h"
#include "platform/core/scene.h"
#include "platform/engine/animator_component.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/ui/widgets.h"
#include "player/player_collision.h"

namespace qv {
namespace {

constexpr float kEscapeDelay_s = 0.5f;
constexpr int kRetiredButtons = 3;  // the first three action controls; any others stay

}  // namespace

void Civilian::describe(FieldTableBuilder<Civilian>& t) {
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
  playercol = scene().find<PlayerCollision>();
  Game = scene().find<GameManager>();
  churchTag_ = Name(tags::kChurch);
}

void Civilian::onUpdate() {
  fleeStep(playercol.get(), row().frightFlag, Player, transform().position(), _agent.get());
}

void Civilian::onTriggerEnter(SceneObject& other) {
  // The church takes a civilian in whether or not it is fleeing.
  if (!other.compareTag(churchTag_)) return;
  if (GameManager* game = Game.get()) {
    game->fail = true;
    game->fail_canvas = true;
    game->timecheck = false;
  }
  startSequence(Success());
}

Sequence Civilian::Success() {
  co_await wait(kEscapeDelay_s);
  GameManager* game = Game.get();
  if (!game) co_return;
  hideHud(game->Maincanvas.get(), game->camButton.get());
  for (int i = 0; i < kRetiredButtons; ++i) hide(at(game->Player_Buttons, i));
  hide(game->PlayerControl);
  hide(game->Minimap);
  hide(game->PlayerCam);
  if (const PlayerCollision* pc = playercol.get()) show(pc->cameraRotate);
}

}  // namespace qv
