/*
 * Turns the design resolution into one scale factor for the real screen. onCreate replaces
 * unusable settings with defaults and logs a warning, and scaleFor guards against them again
 * because the fields are public and can change afterwards.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace qv {

void Canvas::describe(FieldTableBuilder<Canvas>& t) {
  t.field("referenceResolution", &Canvas::referenceResolution, "pixels the layout is designed at")
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight, "0 match width, 1 match height")
      .field("sortOrder", &Canvas::sortOrder, "higher draws in front");
}

void Canvas::onCreate() {
  // The test is negated so that NaN, which fails every comparison, is replaced too.
  if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f)) {
    logWarning("UI", "Canvas on \"" + object().path() +
                         "\": referenceResolution must be above 0 on both axes; using 1920 x 1080");
    referenceResolution = {1920.0f, 1080.0f};
  }
  if (!(matchWidthOrHeight >= 0.0f && matchWidthOrHeight <= 1.0f)) {
    logWarning("UI", "Canvas on \"" + object().path() +
                         "\": matchWidthOrHeight must be within 0..1; using 1");
    matchWidthOrHeight = 1.0f;
  }
}

// Blends the two ratios in log space. For 2400 x 1080 against 1920 x 1080, match 0 gives 1.25,
// match 1 gives 1, and 0.5 gives about 1.118, their geometric mean.
float Canvas::scaleFor(glm::vec2 screen_px) const {
  if (!(screen_px.x > 0.0f && screen_px.y > 0.0f)) return 1.0f;
  if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f)) return 1.0f;
  const float byWidth = std::log2(screen_px.x / referenceResolution.x);
  const float byHeight = std::log2(screen_px.y / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

}  // namespace qv
