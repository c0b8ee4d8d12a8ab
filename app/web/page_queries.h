#pragma once

namespace qv {

class Game;

// Lets the page's scripts read the game through the qv_* functions it exports.
void inspectFromPage(Game& game);

}  // namespace qv
