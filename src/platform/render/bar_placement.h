#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <span>

#include "platform/ui/screen_rect.h"

namespace qv {

// Where a creature's health bar goes on screen when it would sit under a HUD piece: the bar is
// moved the shortest way out from under each piece it meets (a piece moved from may push it
// under another, so a few passes run), never off the screen. Returns the move in pixels, zero
// when nothing covers the bar, and nothing when no place near it is clear: the bar is then not
// drawn. `gap_px` is the clearance kept from each piece.
std::optional<glm::vec2> clearOfHud(const ScreenRect& bar, std::span<const ScreenRect> hud,
                                    glm::vec2 screen_px, float gap_px);

bool overlaps(const ScreenRect& a, const ScreenRect& b);

}  // namespace qv
