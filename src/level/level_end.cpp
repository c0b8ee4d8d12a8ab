// The two ways a level ends and the one presentation that retires the play HUD afterwards.
// Kills, escapes, deaths and the time-out all come here, so a level pays (or counts a failure)
// once however often its last target is struck or its church entered.
#include "base/activation.h"
#include "base/game_globals.h"
#include "level/game_manager.h"

namespace qv {

Sequence GameManager::winLevel(const outcome::Retirement& how, Ref<SceneObject> orbitCamera) {
  if (ended_) return Sequence(Sequence::Handle{});
  ended_ = true;
  success = true;
  success_canvas = true;
  timecheck = false;
  return retire(this, how, std::move(orbitCamera));
}

Sequence GameManager::loseLevel(const outcome::Retirement& how, Ref<SceneObject> orbitCamera,
                                std::string_view killer) {
  if (ended_) return Sequence(Sequence::Handle{});
  ended_ = true;
  fail = true;
  fail_canvas = true;
  timecheck = false;
  lossCause_ = how.cause;
  killer_ = killer;
  return retire(this, how, std::move(orbitCamera));
}

Sequence GameManager::retire(Ref<GameManager> self, outcome::Retirement how,
                             Ref<SceneObject> orbitCamera) {
  if (how.delay_s > 0.0f) co_await wait(how.delay_s);
  GameManager* game = self.get();
  if (!game) co_return;
  game->hidePlayHud(how.hud);
  show(orbitCamera);
}

void GameManager::timeUp() {
  startSequence(loseLevel(outcome::kTimeOut, at(RotateCamera, InAppurchaseGlobals::count)));
}

}  // namespace qv
