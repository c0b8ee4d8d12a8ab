/*
 * Always answers yes, so videoReady() goes straight on to SDL.
 */
#include "platform/gfx/display_presence.h"

namespace qv {

bool displayPresent() {
  return true;
}

}  // namespace qv
