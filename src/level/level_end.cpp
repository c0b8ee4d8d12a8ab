// The two ways a level ends and the one presentation that retires the play HUD afterwards.
// Kills, escapes, deaths and the time-out all come here, so a level pays (or counts a failure)
// once however often its last target is struck or its church entered.
#include "base/activation.h"
#include "base/game_globals.h"
#include "level/game_manager.h"
#include "level/hud.h"
#include "player/player_collision.h"

namespace qv {

Sequence GameManager::winLevel(const outcome::Retirement& how, Ref<SceneObject> orbitCamera) {
  if (ended_) return Sequence(Sequence::Handle{});
  ended_ = true;
  success = true;
  success_canvas = true;
  timecheck = false;
  return retire(this, how, std::move(orbitCamera));
}

Sequence GameManager::loseLevel(const outcome::Retirement& how, Ref<SceneObject> orbitCamera) {
  if (ended_) return Sequence(Sequence::Handle{});
  ended_ = true;
  fail = true;
  fail_canvas = true;
  timecheck = false;
  return retire(this, how, std::move(orbitCamera));
}

Sequence GameManager::retire(Ref<GameManager> self, outcome::Retirement how,
                             Ref<SceneObject> orbitCamera) {
  if (how.delay_s > 0.0f) co_await wait(how.delay_s);
  GameManager* game = self.get();
  if (!game) co_return;
  hideHud(game->Maincanvas.get(), how.playsCamState ? game->camButton.get() : nullptr);
  if (how.controls == outcome::Controls::Every) {
    hideAll(game->Player_Buttons);
  } else {
    const PlayerCollision* player = game->playercol.get();
    const outcome::ControlList& list = outcome::controlsToRetire(
        how.controls, player && player->isEating, player && player->isWaterTrigger);
    for (int i = 0; i < list.count; ++i) hide(at(game->Player_Buttons, list.index[i]));
  }
  hide(game->PlayerControl);
  hide(game->Minimap);
  hide(game->PlayerCam);
  if (how.hidesCamButton) hide(game->camButton);
  show(orbitCamera);
}

void GameManager::timeUp() {
  startSequence(loseLevel(outcome::kTimeOut, at(RotateCamera, InAppurchaseGlobals::count)));
}

}  // namespace qv
