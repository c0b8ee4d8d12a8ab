#pragma once

#include <cstdint>

namespace qv {

// The game-wide integers, one group per owning class. Each class exposes its group as its own
// static fields (InAppurchase::count); they live here so that the play scene reads the character
// index without depending on the shop. All start at 0 with the process and keep their values
// across scene changes; none is stored.
struct GameManagerGlobals {
  static inline int32_t d = 0;     // the play scene's pending-action code, 1..6
  static inline int32_t skip = 0;  // failures since the last skip offer or level selection
  static inline int32_t cam = 0;   // the follow camera's preset, 0..4
};
struct SplashScreenGlobals {
  static inline int32_t a = 0;  // pending-action code: 1 = go to the main menu on close
};
struct MainmenuGlobals {
  static inline int32_t a = 0;  // pending-action code, 1..8
};
struct InAppurchaseGlobals {
  static inline int32_t count = 0;  // the chosen character index
  static inline int32_t b = 0;      // pending-action code
};
struct LevelSelectionGlobals {
  static inline int32_t c = 0;           // pending-action code, only ever set to 0
  static inline int32_t levelcount = 0;  // "SavedLevel" as of the screen's start
};

void registerGameGlobals();

}  // namespace qv
