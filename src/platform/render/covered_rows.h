#pragma once

#include <array>
#include <glm/glm.hpp>
#include <optional>

namespace qv {

// A run of whole pixel rows of the screen, bottom row 0, `first` to `last` inclusive.
struct RowSpan {
  int first = 0;
  int last = -1;
};

// The rows an opaque convex quad (its corners in order around it) surely covers from edge to
// edge of a view of `size_px`, a row kept back at each end for rounding; none when it spans no
// whole row. The near and far planes cut the quad as they cut what is drawn.
std::optional<RowSpan> rowsCoveredBy(const glm::mat4& viewProjection,
                                     const std::array<glm::vec3, 4>& quad, glm::ivec2 size_px);

}  // namespace qv
