/*
 * Hands the address of each game-wide integer to the global table under a dotted class and field
 * name. An integer added to these groups needs its own line here to be listed.
 */
#include "base/game_globals.h"

#include "platform/core/globals.h"

namespace qv {

void registerGameGlobals() {
  GlobalTable& g = globals();
  g.add("GameManager.d", &GameManagerGlobals::d);
  g.add("GameManager.skip", &GameManagerGlobals::skip);
  g.add("GameManager.cam", &GameManagerGlobals::cam);
  g.add("SplashScreen.a", &SplashScreenGlobals::a);
  g.add("Mainmenu.a", &MainmenuGlobals::a);
  g.add("InAppurchase.count", &InAppurchaseGlobals::count);
  g.add("InAppurchase.b", &InAppurchaseGlobals::b);
  g.add("LevelSelection.c", &LevelSelectionGlobals::c);
  g.add("LevelSelection.levelcount", &LevelSelectionGlobals::levelcount);
}

}  // namespace qv
