#pragma once

#include <glm/vec2.hpp>

#include "platform/core/component_type.h"
#include "platform/core/field_codec.h"

namespace qv {

// The root of a screen's widgets ("Canvas"), on a root object of the scene. The layout is
// designed at `referenceResolution` and scaled to the real screen: `matchWidthOrHeight` 0 keeps
// the reference width, 1 the reference height (what landscape phones want: a wider phone shows
// more at the sides, never a cropped HUD), values between blend the two geometrically.
// Canvases with a higher `sortOrder` draw, and take pointers, in front of lower ones.
class Canvas final : public Component {
 public:
  glm::vec2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 1.0f;
  int32_t sortOrder = 0;

  static void describe(FieldTableBuilder<Canvas>& t);

  void onCreate() override;

  // Screen pixels per reference pixel on a screen of `screen_px`.
  float scaleFor(glm::vec2 screen_px) const;
};

}  // namespace qv
