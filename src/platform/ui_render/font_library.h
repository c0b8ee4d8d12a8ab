#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class FontFace : std::uint8_t { Regular, Bold, Icons };
inline constexpr std::size_t kFontFaceCount = 3;

// Where the three faces are read from; the defaults are where Debian installs them.
struct FontFiles {
  std::filesystem::path regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::filesystem::path bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  std::filesystem::path icons = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";
};

// One baked glyph: its place in the atlas and its box around the pen, in pixels with +y down
// from the baseline, as the font rasteriser gives it.
struct Glyph {
  float u0, v0, u1, v1;
  float x0, y0, x1, y1;
  float advance;
};

// A face rasterised at one pixel size into a single-channel texture, with the glyphs a UI needs
// (Latin-1 and common punctuation for text, the icon table for icons).
struct FontAtlas {
  FontFace face;
  int px = 0;
  GLuint texture = 0;
  float ascent = 0.0f;   // pixels above the baseline
  float descent = 0.0f;  // pixels below it (positive)
  float lineHeight = 0.0f;
  std::vector<std::uint32_t> codepoints;  // sorted, parallel to glyphs
  std::vector<Glyph> glyphs;
  std::uint64_t lastUse = 0;

  // The glyph for `codepoint`, else the font's question mark, else nothing.
  const Glyph* find(std::uint32_t codepoint) const;
};

// The faces, and their atlases per pixel size, built on first use and kept. Needs a current GL
// context for the textures.
class FontLibrary {
 public:
  // Nullopt with `error` naming the file when a face cannot be read.
  static std::unique_ptr<FontLibrary> load(const FontFiles& files, std::string& error);
  ~FontLibrary();

  // The atlas of `face` at `px` pixels (clamped to what a phone screen needs).
  const FontAtlas& atlas(FontFace face, int px);
  std::size_t atlasCount() const { return atlases_.size(); }

 private:
  struct Face;
  FontLibrary();

  std::unique_ptr<FontAtlas> bake(FontFace face, int px) const;

  std::array<std::unique_ptr<Face>, kFontFaceCount> faces_;
  std::vector<std::unique_ptr<FontAtlas>> atlases_;
  std::uint64_t useCounter_ = 0;
};

// Decodes one UTF-8 sequence at `at`, moving past it; malformed bytes read as U+FFFD.
std::uint32_t nextCodepoint(std::string_view text, std::size_t& at);

}  // namespace qv
