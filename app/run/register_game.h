#pragma once

namespace qv {

// Registers every gameplay component class and game-wide global: each game folder registers its
// own. Safe to call more than once.
void registerGameComponents();

}  // namespace qv
