#include "platform/gfx/x11_window_watch.h"

namespace qv {

// A page's canvas is never taken away by a window system: the tab closes with the game.
void watchX11Window(SDL_Window*) {}
bool x11WindowGone() {
  return false;
}

}  // namespace qv
