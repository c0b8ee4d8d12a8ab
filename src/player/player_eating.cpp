#include "level/activation.h"
#include "level/game_manager.h"
#include "level/hud.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine/audio_source.h"
#include "player/eating_tables.h"
#include "player/player_button.h"
#include "player/player_collision.h"

namespace qv {
namespace {

constexpr float kEatingDelay_s = 1.0f;
constexpr float kSuccessDelay_s = 0.5f;

// The on-screen controls by their index in GameManager::Player_Buttons.
constexpr int kAttackControl = 0;
constexpr int kJumpControl = 1;
constexpr int kLandControl = 2;
constexpr int kWaterControl = 3;
constexpr int kEatControl = 4;

// The target flag that getcharacter 1, 2 and 3 complete, and its done value.
struct EatenTarget {
  int32_t PlayerButton::*flag;
  int32_t done;
};
constexpr EatenTarget kEatenTargets[] = {
    {&PlayerButton::eat, 0},
    {&PlayerButton::eat1, 1},
    {&PlayerButton::eat2, 0},
};

}  // namespace

void PlayerButton::Eating() {
  const PlayerCollision* player = Player.get();
  const GameManager* game = Game.get();
  if (!player || !player->isEating || !game) return;
  const eating::EatRow* row = eating::eatRow(game->level_no);
  if (!row) return;
  const bool water = inWater();
  const int prey = eating::preyOf(*row, getcharacter, water);
  if (prey == eating::kNoPrey) return;

  swap(prey, row->destroy);
  playSoundAt(services(), Sound::Eat, player->transform().position());
  switch (row->then) {
    case eating::Then::kLevelSuccess:
      if (row->debugLineOnLand && !water) logDebugLine("OK : ");
      levelSuccess();
      break;
    case eating::Then::kEatingSequence:
    case eating::Then::kFinalEatingSequence:
      startSequence(eatingSequence(row->then));
      break;
    case eating::Then::kNothing:
      break;
  }
}

void PlayerButton::swap(int prey, bool destroyLive) {
  const PlayerCollision* player = Player.get();
  show(at(player->EatAnimals, prey));
  const Ref<SceneObject> live = at(player->Animals, prey);
  hide(live);
  if (SceneObject* o = live.get(); o && destroyLive) scene().destroy(*o);
}

void PlayerButton::levelSuccess() {
  GameManager* game = Game.get();
  game->success = true;
  game->success_canvas = true;
  game->timecheck = false;
  startSequence(successPresentation());
}

bool PlayerButton::inWater() const {
  const PlayerCollision* player = Player.get();
  return player && player->isWaterTrigger;
}

void PlayerButton::restoreControls() {
  const GameManager* game = Game.get();
  const PlayerCollision* player = Player.get();
  if (!game) return;
  hide(at(game->Player_Buttons, kEatControl));
  if (!player || !(player->enemyEat || player->enemyEat1)) return;
  show(at(game->Player_Buttons, kAttackControl));
  show(at(game->Player_Buttons, kJumpControl));
  show(at(game->Player_Buttons, inWater() ? kWaterControl : kLandControl));
}

Sequence PlayerButton::eatingSequence(eating::Then then) {
  co_await wait(kEatingDelay_s);
  const int targets = eating::targetsOf(then);
  if (getcharacter < 1 || getcharacter > targets) co_return;
  const GameManager* game = Game.get();
  const PlayerCollision* player = Player.get();
  if (!game) co_return;
  // The eaten version goes once the meal is over, on the levels whose table row ran this.
  const eating::EatRow* row = eating::eatRow(game->level_no);
  if (player && row && row->then == then) {
    hide(at(player->EatAnimals, eating::preyOf(*row, getcharacter, false)));
  }
  const EatenTarget& eaten = kEatenTargets[getcharacter - 1];
  this->*eaten.flag = eaten.done;
  restoreControls();

  bool allDone = true;
  for (int k = 0; k < targets; ++k) {
    allDone = allDone && this->*kEatenTargets[k].flag == kEatenTargets[k].done;
  }
  if (allDone) {
    levelSuccess();
  } else {
    isEating = false;
  }
}

Sequence PlayerButton::successPresentation() {
  co_await wait(kSuccessDelay_s);
  const GameManager* game = Game.get();
  if (!game) co_return;
  hideHud(game->Maincanvas.get(), game->camButton.get());
  const PlayerCollision* player = Player.get();
  if (player && player->isEating) {
    hide(at(game->Player_Buttons, kEatControl));
  } else {
    hide(at(game->Player_Buttons, kAttackControl));
    hide(at(game->Player_Buttons, kJumpControl));
    hide(at(game->Player_Buttons, inWater() ? kWaterControl : kLandControl));
  }
  hideAll(game->Player_Buttons);
  hide(game->PlayerControl);
  hide(game->Minimap);
  hide(game->PlayerCam);
  if (player) show(player->cameraRotate);
}

}  // namespace qv
