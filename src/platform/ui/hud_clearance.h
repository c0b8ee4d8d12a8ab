#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <span>

#include "platform/ui/screen_rect.h"

namespace qv {

// Where something drawn over the world (a creature's health bar, a warning at the screen's edge)
// goes when it would sit under a HUD piece: the shortest move that clears every piece by
// `gap_px` and keeps its middle on the screen. Returns the move in pixels, zero when nothing
// covers it, and nothing when no place beside the pieces is clear: it is then not drawn.
std::optional<glm::vec2> clearOfHud(const ScreenRect& bar, std::span<const ScreenRect> hud,
                                    glm::vec2 screen_px, float gap_px);

bool overlaps(const ScreenRect& a, const ScreenRect& b);

}  // namespace qv
