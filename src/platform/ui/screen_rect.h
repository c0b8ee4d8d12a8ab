#pragma once

#include <glm/vec2.hpp>

namespace qv {

// A rectangle on the screen in pixels, measured from the bottom-left corner with +y up, the way
// anchors read ((0, 0) bottom left, (1, 1) top right) and the way GL viewports count. Pointer
// positions come from the window with +y down; UiSystem::toScreen converts them.
struct ScreenRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return 0.5f * (min + max); }
  // Edges count as inside, so two touching buttons never leave a pixel that hits neither.
  bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

}  // namespace qv
