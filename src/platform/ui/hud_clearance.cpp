#include "platform/ui/hud_clearance.h"

#include <cmath>
#include <limits>

namespace qv {

namespace {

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

// The places tried are those that put the bar just beside one piece (above, below, left or
// right of it), then, if none is clear, just beside one piece across and another up or down
// (a corner between two); the shortest clear move wins, down first among equals, so the bar
// stays between the piece and the creature it belongs to.
std::optional<glm::vec2> clearOfHud(const ScreenRect& bar, std::span<const ScreenRect> hud,
                                    glm::vec2 screen_px, float gap_px) {
  const auto clear = [&](glm::vec2 move) {
    const ScreenRect at = moved(bar, move);
    if (!onScreen(at, screen_px)) return false;
    for (const ScreenRect& piece : hud) {
      if (overlaps(at, {piece.min - gap_px, piece.max + gap_px})) return false;
    }
    return true;
  };
  if (clear(glm::vec2(0.0f))) return glm::vec2(0.0f);

  std::optional<glm::vec2> best;
  float shortest = std::numeric_limits<float>::infinity();
  const auto consider = [&](glm::vec2 move) {
    const float length = std::abs(move.x) + std::abs(move.y);
    if (length < shortest && clear(move)) {
      shortest = length;
      best = move;
    }
  };
  const auto down = [&](const ScreenRect& p) { return p.min.y - gap_px - bar.max.y; };
  const auto up = [&](const ScreenRect& p) { return p.max.y + gap_px - bar.min.y; };
  const auto left = [&](const ScreenRect& p) { return p.min.x - gap_px - bar.max.x; };
  const auto right = [&](const ScreenRect& p) { return p.max.x + gap_px - bar.min.x; };
  for (const ScreenRect& p : hud) {
    consider({0.0f, down(p)});
    consider({0.0f, up(p)});
    consider({left(p), 0.0f});
    consider({right(p), 0.0f});
  }
  if (best) return best;
  for (const ScreenRect& across : hud) {
    for (const ScreenRect& along : hud) {
      for (const float x : {left(across), right(across)}) {
        consider({x, down(along)});
        consider({x, up(along)});
      }
    }
  }
  return best;
}

}  // namespace qv
