#include "register_game.h"

#include "level/game_globals.h"

namespace qv {

void registerGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  registerGameGlobals();
}

}  // namespace qv
