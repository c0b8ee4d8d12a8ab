#pragma once

#include <algorithm>
#include <glm/vec2.hpp>

namespace qv {

// Where the full-screen ad's close control sits, for the overlay's drawing and for the taps on
// it alike: a square in the top-right corner, sized from the screen's short side so it stays a
// thumb's width on every phone. Screen pixels from the bottom left, +y up.
struct AdCloseControl {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

inline AdCloseControl adCloseControl(glm::vec2 screen_px) {
  const float side = 0.1f * std::min(screen_px.x, screen_px.y);
  const float margin = 0.3f * side;
  const glm::vec2 max{screen_px.x - margin, screen_px.y - margin};
  return {max - glm::vec2(side), max};
}

}  // namespace qv
