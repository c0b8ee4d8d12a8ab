#pragma once

namespace qv {

// Registers PlayerMovement1 and PlayerMovement. Safe to call more than once.
void registerPlayerMovement();

}  // namespace qv
