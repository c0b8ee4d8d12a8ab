#pragma once

namespace qv {

// Registers every gameplay component class and game-wide global, layer by layer.
void registerGameComponents();

}  // namespace qv
