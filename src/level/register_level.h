#pragma once

namespace qv {

// Registers the level controller, the HUD pieces and the game-wide globals, once.
void registerLevelComponents();

}  // namespace qv
