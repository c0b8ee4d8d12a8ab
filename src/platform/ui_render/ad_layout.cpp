/*
 * Computes screen rectangles for the two ad formats and the close control. Ad sizes scale with
 * screen height alone, and one shared helper centres them horizontally.
 */
#include "platform/ui_render/ad_layout.h"

namespace qv {
namespace {

// A 1080-tall screen gives 2.2 pixels per unit, a 2160-tall one 4.4.
float unitOf(glm::vec2 screen_px) {
  return screen_px.y / kAdReferenceHeight * kAdUnitRefPx;
}

ScreenRect placed(glm::vec2 screen_px, glm::vec2 size_units, float centreY) {
  const glm::vec2 half = 0.5f * size_units * unitOf(screen_px);
  const glm::vec2 centre{0.5f * screen_px.x, centreY};
  return {centre - half, centre + half};
}

}  // namespace

ScreenRect bannerRect(glm::vec2 screen_px, BannerPosition position) {
  // Half of the 50-unit height passed below; the two must change together or the banner leaves the
  // screen edge. At 1080 tall it is 55 pixels.
  const float half = 25.0f * unitOf(screen_px);
  const float y = position == BannerPosition::TopCenter ? screen_px.y - half : half;
  return placed(screen_px, {320.0f, 50.0f}, y);
}

ScreenRect mrecRect(glm::vec2 screen_px, MRecPosition position) {
  const float half = 125.0f * unitOf(screen_px);
  float y = 0.5f * screen_px.y;
  if (position == MRecPosition::TopCenter) y = screen_px.y - half;
  if (position == MRecPosition::BottomCenter) y = half;
  return placed(screen_px, {300.0f, 250.0f}, y);
}

ScreenRect overlayCloseRect(glm::vec2 screen_px) {
  const float side = 0.11f * screen_px.y;
  const float margin = 0.03f * screen_px.y;
  return {{screen_px.x - margin - side, screen_px.y - margin - side},
          {screen_px.x - margin, screen_px.y - margin}};
}

}  // namespace qv
