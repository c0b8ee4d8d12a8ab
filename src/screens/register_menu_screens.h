#pragma once

namespace qv {

// Registers the main menu and the character shop.
void registerMenuScreens();

}  // namespace qv
