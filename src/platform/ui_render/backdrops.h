/*
 * Holds the palettes of the menu backgrounds as compile-time constants. The sprite parser finds an
 * entry by its name and from then on carries only its index, so the table's order matters as well
 * as its names.
 */
#pragma once

#include <array>
#include <glm/vec4.hpp>
#include <string_view>

namespace qv {

// Full-screen backgrounds of the menus: a sky from `top` to `horizon` over two rows of hills.
struct Backdrop {
  std::string_view name;
  glm::vec4 top;
  glm::vec4 horizon;
  glm::vec4 farHills;
  glm::vec4 nearHills;
};

// The index is what a parsed sprite stores, in one byte: day is 0, night is 3. Reordering entries
// changes the number behind each name.
inline constexpr std::array kBackdrops = {
    Backdrop{"day",
             {0.29f, 0.56f, 0.89f, 1.0f},
             {0.78f, 0.90f, 0.97f, 1.0f},
             {0.45f, 0.68f, 0.42f, 1.0f},
             {0.30f, 0.55f, 0.28f, 1.0f}},
    Backdrop{"savanna",
             {0.96f, 0.62f, 0.30f, 1.0f},
             {0.99f, 0.87f, 0.58f, 1.0f},
             {0.78f, 0.60f, 0.32f, 1.0f},
             {0.55f, 0.42f, 0.20f, 1.0f}},
    Backdrop{"dusk",
             {0.20f, 0.18f, 0.42f, 1.0f},
             {0.90f, 0.50f, 0.42f, 1.0f},
             {0.32f, 0.26f, 0.42f, 1.0f},
             {0.18f, 0.15f, 0.28f, 1.0f}},
    Backdrop{"night",
             {0.04f, 0.06f, 0.16f, 1.0f},
             {0.16f, 0.26f, 0.42f, 1.0f},
             {0.10f, 0.18f, 0.22f, 1.0f},
             {0.05f, 0.10f, 0.12f, 1.0f}},
};

}  // namespace qv
