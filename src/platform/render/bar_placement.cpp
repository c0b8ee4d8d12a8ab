#include "platform/render/bar_placement.h"

#include <array>
#include <cmath>
#include <limits>

namespace qv {

namespace {

// Each pass clears the bar of one piece; a corner of the HUD holds few enough pieces.
constexpr int kPasses = 6;

ScreenRect moved(const ScreenRect& r, glm::vec2 by) {
  return {r.min + by, r.max + by};
}

// By its middle: a bar already cut by the screen's edge may still move along it.
bool onScreen(const ScreenRect& r, glm::vec2 screen) {
  const glm::vec2 c = r.center();
  return c.x >= 0.0f && c.y >= 0.0f && c.x <= screen.x && c.y <= screen.y;
}

}  // namespace

bool overlaps(const ScreenRect& a, const ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::optional<glm::vec2> clearOfHud(const ScreenRect& bar, std::span<const ScreenRect> hud,
                                    glm::vec2 screen_px, float gap_px) {
  glm::vec2 offset{0.0f};
  const auto under = [&](const ScreenRect& at) -> std::optional<ScreenRect> {
    for (const ScreenRect& piece : hud) {
      const ScreenRect padded{piece.min - gap_px, piece.max + gap_px};
      if (overlaps(at, padded)) return padded;
    }
    return std::nullopt;
  };
  for (int pass = 0; pass < kPasses; ++pass) {
    const ScreenRect at = moved(bar, offset);
    const std::optional<ScreenRect> cover = under(at);
    if (!cover) return offset;
    const ScreenRect& padded = *cover;
    // Down first among equals: the bar then stays between the piece and the creature.
    const std::array<glm::vec2, 4> ways = {
        glm::vec2(0.0f, padded.min.y - at.max.y), glm::vec2(0.0f, padded.max.y - at.min.y),
        glm::vec2(padded.min.x - at.max.x, 0.0f), glm::vec2(padded.max.x - at.min.x, 0.0f)};
    glm::vec2 best{0.0f};
    float shortest = std::numeric_limits<float>::infinity();
    for (const glm::vec2& way : ways) {
      const float length = std::abs(way.x) + std::abs(way.y);
      if (length < shortest && onScreen(moved(at, way), screen_px)) {
        shortest = length;
        best = way;
      }
    }
    if (!std::isfinite(shortest)) return std::nullopt;
    offset += best;
  }
  if (under(moved(bar, offset))) return std::nullopt;
  return offset;
}

}  // namespace qv
