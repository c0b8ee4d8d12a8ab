/*
 * Carries out the eat action: the level's table row and getcharacter pick a prey, the live animal
 * is swapped for its eaten version, and the row decides what follows. Some levels are won at once.
 * The others start a timed sequence that completes one target, brings controls back, and wins the
 * level only when all the row's targets are done.
 */
#include "base/activation.h"
#include "base/level_control.h"
#include "base/play_hud.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "player/eating_tables.h"
#include "player/player_button.h"
#include "player/player_collision.h"

namespace qv {
namespace {

constexpr float kEatingDelay_s = 1.0f;

}  // namespace

void PlayerButton::Eating() {
  const PlayerCollision* player = Player.get();
  const LevelControl* game = Game.get();
  // player->isEating is the permission held by PlayerCollision, not this class's own isEating
  // flag, which tells the animation that the control was used.
  if (!player || !player->isEating || !game) return;
  const eating::EatRow* row = eating::eatRow(game->level_no);
  if (!row) return;
  const bool water = inWater();
  // For example, level 5 with getcharacter 2 gives index 7 on land and 4 in water, while level 3
  // with getcharacter 3 gives kNoPrey and the action ends without a swap.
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
  // Animals and EatAnimals are parallel lists, so one index must name the same creature in both.
  const Ref<SceneObject> live = at(player->Animals, prey);
  hide(live);
  if (SceneObject* o = live.get(); o && destroyLive) scene().destroy(*o);
}

void PlayerButton::levelSuccess() {
  LevelControl* game = Game.get();
  const PlayerCollision* player = Player.get();
  if (game)
    startSequence(game->winLevel(outcome::kEatingWin, player ? player->cameraRotate : nullptr));
}

bool PlayerButton::inWater() const {
  const PlayerCollision* player = Player.get();
  return player && player->isWaterTrigger;
}

void PlayerButton::restoreControls() {
  const LevelControl* game = Game.get();
  const PlayerCollision* player = Player.get();
  if (!game) return;
  hide(at(game->Player_Buttons, kEatControl));
  // Without either enemyEat flag only the eat control changes, and the others stay as they were.
  if (!player || !(player->enemyEat[0] || player->enemyEat[1])) return;
  show(at(game->Player_Buttons, kAttackControl));
  show(at(game->Player_Buttons, kLandControl));
  show(at(game->Player_Buttons, inWater() ? kMealWaterControl : kWaterControl));
}

Sequence PlayerButton::eatingSequence(eating::Then then) {
  co_await wait(kEatingDelay_s);
  const int targets = eating::targetsOf(then);
  // getcharacter is read after the wait, so the choice that counts is the one in force now, not
  // the one at the swap.
  if (getcharacter < 1 || getcharacter > targets) co_return;
  const LevelControl* game = Game.get();
  const PlayerCollision* player = Player.get();
  if (!game) co_return;
  // The eaten version goes once the meal is over, on the levels whose table row ran this.
  const eating::EatRow* row = eating::eatRow(game->level_no);
  if (player && row && row->then == then) {
    // Passing false for water still finds the right prey: the rows that run this sequence have no
    // separate water prey.
    hide(at(player->EatAnimals, eating::preyOf(*row, getcharacter, false)));
  }
  // getcharacter 1, 2 and 3 complete targets 0, 1 and 2.
  completeTarget(getcharacter - 1);
  restoreControls();

  bool allDone = true;
  // With two targets the level is won once eat[0] is 0 and eat[1] is 1; the order of the meals
  // does not matter.
  for (int k = 0; k < targets; ++k) {
    allDone = allDone && !targetAlive(k);
  }
  if (allDone) {
    levelSuccess();
  } else {
    // Releasing the eat control leaves this flag raised, so the eating animation ends here when
    // targets remain.
    isEating = false;
  }
}

}  // namespace qv
