#pragma once

namespace qv {

// Registers the player's components: its contacts, its action controls, the cameras, both
// movement components and the small scene behaviours, once.
void registerPlayerComponents();

}  // namespace qv
