#pragma once

#include <glm/vec4.hpp>
#include <string_view>

#include "platform/ui/screen_rect.h"
#include "platform/ui/widgets.h"
#include "platform/ui_render/font_library.h"
#include "platform/ui_render/ui_batch.h"

namespace qv {

struct TextStyle {
  FontFace face = FontFace::Bold;
  float px = 32.0f;  // wanted pixel size; shrunk (to no less than half) until the text fits
  glm::vec4 color{1.0f};
  TextAlignment alignment = TextAlignment::Center;
  bool wrap = true;
  bool outline = true;  // a dark rim and drop shadow, so light text reads over anything
};

// Lays out and draws UTF-8 text inside a rectangle, glyphs snapped to whole pixels so they stay
// crisp. Holds no per-frame memory of its own.
class TextPainter {
 public:
  TextPainter(UiBatch& batch, FontLibrary& fonts) : batch_(batch), fonts_(fonts) {}

  void paint(std::string_view text, const ScreenRect& rect, const TextStyle& style);
  // One glyph of the icon face, centred in `rect` and as large as `px`.
  void icon(std::uint32_t codepoint, const ScreenRect& rect, float px, glm::vec4 color,
            bool outline);

 private:
  UiBatch& batch_;
  FontLibrary& fonts_;
};

}  // namespace qv
