/*
 * Fits text into a rectangle and queues it as textured quads. Painting picks a size by laying the
 * text out again at smaller and smaller sizes, then walks the resulting lines glyph by glyph.
 * Measuring and drawing decode the same bytes and use the same advances, so the widths used for
 * alignment match what is drawn. Lines are byte ranges into the caller's text, which is not
 * copied.
 */
#include "platform/ui_render/text_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qv {
namespace {

constexpr std::size_t kMaxLines = 12;

// Byte offsets into the text, `end` excluded. The width leaves out trailing spaces, so they do not
// shift centred or right-aligned lines.
struct Line {
  std::size_t begin = 0;
  std::size_t end = 0;
  float width = 0.0f;
};

struct Lines {
  std::array<Line, kMaxLines> lines{};
  std::size_t count = 0;
  float widest = 0.0f;
  bool overflow = false;  // more lines than kept
};

// A character without a glyph takes no width, just as painting skips it without moving the pen.
float advanceOf(const FontAtlas& atlas, std::uint32_t cp) {
  const Glyph* g = atlas.find(cp);
  return g ? g->advance : 0.0f;
}

float widthOf(const FontAtlas& atlas, std::string_view text, std::size_t begin, std::size_t end) {
  float w = 0.0f;
  for (std::size_t at = begin; at < end;) w += advanceOf(atlas, nextCodepoint(text, at));
  return w;
}

void push(Lines& out, std::string_view text, const FontAtlas& atlas, std::size_t begin,
          std::size_t end) {
  while (end > begin && text[end - 1] == ' ') --end;
  // The line is dropped but the flag makes the layout count as not fitting, so a smaller size is
  // tried.
  if (out.count == kMaxLines) {
    out.overflow = true;
    return;
  }
  const float w = widthOf(atlas, text, begin, end);
  out.lines[out.count++] = Line{begin, end, w};
  out.widest = std::max(out.widest, w);
}

// Greedy breaking between words; a word longer than the line stays whole (the shrink fits it).
Lines breakLines(std::string_view text, const FontAtlas& atlas, float maxWidth, bool wrap) {
  Lines out;
  std::size_t lineStart = 0;
  std::size_t lastSpace = std::string_view::npos;
  float width = 0.0f;
  float widthAtSpace = 0.0f;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t here = at;
    const std::uint32_t cp = nextCodepoint(text, at);
    // Explicit newlines break the line even when wrapping is off.
    if (cp == '\n') {
      push(out, text, atlas, lineStart, here);
      lineStart = at;
      lastSpace = std::string_view::npos;
      width = 0.0f;
      continue;
    }
    if (cp == ' ') {
      lastSpace = here;
      // Taken before the space's own advance is added, so it is the width of the words up to it.
      widthAtSpace = width;
    }
    width += advanceOf(atlas, cp);
    // Measured after adding the character, so the break goes back to the last space. A space at
    // the very start of the line is no break point, as it would leave an empty line.
    if (wrap && width > maxWidth && lastSpace != std::string_view::npos && lastSpace > lineStart) {
      push(out, text, atlas, lineStart, lastSpace);
      lineStart = lastSpace + 1;
      // Carries over the part already measured after the space: at width 130, with 80 before a
      // space of 10, the new line starts at 40.
      width -= widthAtSpace + advanceOf(atlas, ' ');
      lastSpace = std::string_view::npos;
    }
  }
  push(out, text, atlas, lineStart, text.size());
  return out;
}

glm::vec4 rimOf(const glm::vec4& color) {
  return {0.05f, 0.06f, 0.1f, 0.75f * color.a};
}

}  // namespace

void TextPainter::paint(std::string_view text, const ScreenRect& rect, const TextStyle& style) {
  if (text.empty() || style.color.a <= 0.0f) return;
  const glm::vec2 size = rect.size();
  if (size.x < 1.0f || size.y < 1.0f) return;

  // The largest size at or below the wanted one at which the text fits its rectangle: on one
  // line a little smaller first (a two-word label reads better whole), then broken into lines.
  const float wanted = std::max(style.px, 1.0f);
  const FontAtlas* atlas = nullptr;
  Lines lines;
  // Shrinks by a tenth per step and ends exactly on `smallest`: from 40 down to 30 it tries 40,
  // 36, 32.4 and 30, each rounded for the atlas. `atlas` and `lines` keep the last attempt,
  // whether or not it fitted.
  const auto fit = [&](bool wrap, float smallest) {
    for (float px = wanted;; px = std::max(smallest, px * 0.9f)) {
      atlas = &fonts_.atlas(style.face, static_cast<int>(std::lround(px)));
      lines = breakLines(text, *atlas, size.x, wrap);
      const float height = static_cast<float>(lines.count) * atlas->lineHeight;
      // Half a pixel of width and a tenth of height are tolerated, so rounding or line spacing
      // alone does not force a smaller size.
      if (lines.widest <= size.x + 0.5f && height <= size.y * 1.1f && !lines.overflow) return true;
      if (px <= smallest) return false;
    }
  };
  // The second pass starts again from the wanted size. Its result is not checked: if nothing fits,
  // the half-size layout is drawn as it is.
  if (!fit(false, 0.75f * wanted)) fit(style.wrap, 0.5f * wanted);

  const float lineHeight = atlas->lineHeight;
  const float blockHeight = static_cast<float>(lines.count) * lineHeight;
  // With +y up, the block is centred vertically and lines are placed downwards from its top.
  const float top = rect.center().y + 0.5f * blockHeight;
  const float rim = std::max(1.0f, std::round(static_cast<float>(atlas->px) / 20.0f));
  const bool outlined = style.outline && style.color.a > 0.05f;

  for (std::size_t i = 0; i < lines.count; ++i) {
    const Line& line = lines.lines[i];
    float x = rect.min.x;
    if (style.alignment == TextAlignment::Center) x = rect.center().x - 0.5f * line.width;
    if (style.alignment == TextAlignment::Right) x = rect.max.x - line.width;
    x = std::round(x);
    // Spare line height is split above and below the glyphs. With line height 40, ascent 28 and
    // descent 8 the spare is 4, so the first baseline lies 30 below the top.
    const float baseline = std::round(top - atlas->ascent - static_cast<float>(i) * lineHeight -
                                      0.5f * (lineHeight - atlas->ascent - atlas->descent));
    for (std::size_t at = line.begin; at < line.end;) {
      const Glyph* g = atlas->find(nextCodepoint(text, at));
      if (!g) continue;
      // Glyph boxes have +y down, so the vertical edges swap: y0 = -20 and y1 = 4 on baseline 100
      // cover 96 to 120. The v coordinates swap with them.
      const glm::vec2 lo{x + g->x0, baseline - g->y1};
      const glm::vec2 hi{x + g->x1, baseline - g->y0};
      const glm::vec2 uvLo{g->u0, g->v1};
      const glm::vec2 uvHi{g->u1, g->v0};
      if (outlined) {
        // Shadow and rim are queued before the glyph so that it covers them. They are copies from
        // the same texture, so the outline adds quads but no texture change.
        const glm::vec4 dark = rimOf(style.color);
        batch_.picture(atlas->texture, Fill::Glyph, lo + glm::vec2(rim, -1.5f * rim),
                       hi + glm::vec2(rim, -1.5f * rim), uvLo, uvHi,
                       {dark.r, dark.g, dark.b, 0.6f * dark.a}, {0.0f, 0.0f});
        for (const glm::vec2 d : {glm::vec2(-rim, -rim), glm::vec2(rim, -rim), glm::vec2(-rim, rim),
                                  glm::vec2(rim, rim)}) {
          batch_.picture(atlas->texture, Fill::Glyph, lo + d, hi + d, uvLo, uvHi, dark,
                         {0.0f, 0.0f});
        }
      }
      batch_.picture(atlas->texture, Fill::Glyph, lo, hi, uvLo, uvHi, style.color, {0.0f, 0.0f});
      x += g->advance;
    }
  }
}

void TextPainter::icon(std::uint32_t codepoint, const ScreenRect& rect, float px, glm::vec4 color,
                       bool outline) {
  if (codepoint == 0 || color.a <= 0.0f) return;
  const FontAtlas& atlas = fonts_.atlas(FontFace::Icons, static_cast<int>(std::lround(px)));
  const Glyph* g = atlas.find(codepoint);
  if (!g) return;
  // Centre the glyph's ink box, which for icons is what the eye sees.
  const glm::vec2 ink{g->x1 - g->x0, g->y1 - g->y0};
  // Only the corner is rounded; adding the ink size to it keeps the glyph at its baked size.
  const glm::vec2 lo = glm::round(rect.center() - 0.5f * ink);
  const glm::vec2 hi = lo + ink;
  const glm::vec2 uvLo{g->u0, g->v1};
  const glm::vec2 uvHi{g->u1, g->v0};
  if (outline) {
    // Icons get only a shadow straight below, with no rim around them: at 48 px the step is 2 and
    // the shadow sits 4 pixels lower.
    const float rim = std::max(1.0f, std::round(px / 24.0f));
    const glm::vec4 dark = rimOf(color);
    batch_.picture(atlas.texture, Fill::Glyph, lo + glm::vec2(0.0f, -2.0f * rim),
                   hi + glm::vec2(0.0f, -2.0f * rim), uvLo, uvHi,
                   {dark.r, dark.g, dark.b, 0.5f * dark.a}, {0.0f, 0.0f});
  }
  batch_.picture(atlas.texture, Fill::Glyph, lo, hi, uvLo, uvHi, color, {0.0f, 0.0f});
}

}  // namespace qv
