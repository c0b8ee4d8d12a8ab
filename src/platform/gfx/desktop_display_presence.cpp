/*
 * Any one variable suffices, even one set to nothing.
 */
#include <cstdlib>

#include "platform/gfx/display_presence.h"

namespace qv {

bool displayPresent() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

}  // namespace qv
