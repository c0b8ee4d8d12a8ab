/*
 * Reads the font files, bakes glyph atlases from them on demand and decodes the UTF-8 text that is
 * looked up in them. Loading only parses the faces; the first request for a face at a given size
 * bakes its atlas, and later requests reuse it. A counter bumped on each request stamps the atlas
 * returned, which decides what is evicted when the cache is full. The codepoint list built for a
 * face fixes the order of its glyphs, and lookup relies on that order.
 */
#include "platform/ui_render/font_library.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/gfx/gl_context.h"
#include "platform/ui_render/icons.h"

namespace qv {
namespace {

constexpr int kMinPx = 6;
constexpr int kMaxPx = 200;
// Beyond this many sizes (a window dragged through every size) the least used is let go.
constexpr std::size_t kMaxAtlases = 40;

// Text glyphs beyond printable ASCII and Latin-1: dashes, quotes, bullet, ellipsis, euro.
constexpr std::array<std::uint32_t, 10> kPunctuation = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C,
                                                        0x201D, 0x2022, 0x2026, 0x20AC, 0xFFFD};

std::vector<std::uint32_t> codepointsOf(FontFace face) {
  std::vector<std::uint32_t> out;
  if (face == FontFace::Icons) {
    for (const IconGlyph& icon : kIcons) out.push_back(icon.codepoint);
  } else {
    // The gap from 127 to 159 holds control codes, which have no glyph to draw.
    for (std::uint32_t c = 32; c < 127; ++c) out.push_back(c);
    for (std::uint32_t c = 160; c < 256; ++c) out.push_back(c);
    out.insert(out.end(), kPunctuation.begin(), kPunctuation.end());
  }
  // Lookup is a binary search, so the list must be sorted. Icons can repeat a codepoint: "paw" and
  // "walk" share 0xf1b0, which is baked once.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace

// `info` keeps a pointer into `bytes`, so the bytes must stay unchanged for as long as the face is
// used.
struct FontLibrary::Face {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
};

const Glyph* FontAtlas::find(std::uint32_t codepoint) const {
  auto it = std::lower_bound(codepoints.begin(), codepoints.end(), codepoint);
  if (it != codepoints.end() && *it == codepoint) return &glyphs[it - codepoints.begin()];
  // Ends the recursion below when the font has no question mark either. Icons get no substitute.
  if (codepoint == '?') return nullptr;
  return face == FontFace::Icons ? nullptr : find('?');
}

FontLibrary::FontLibrary() = default;

// Deletes GL textures, so the context must still be current here.
FontLibrary::~FontLibrary() {
  for (const auto& a : atlases_) glDeleteTextures(1, &a->texture);
}

std::unique_ptr<FontLibrary> FontLibrary::load(const FontFiles& files, std::string& error) {
  std::unique_ptr<FontLibrary> library(new FontLibrary());
  // Same order as the FontFace values, because bake() indexes the faces by that enum.
  const std::array<const std::filesystem::path*, kFontFaceCount> paths = {
      &files.regular, &files.bold, &files.icons};
  for (std::size_t i = 0; i < kFontFaceCount; ++i) {
    auto face = std::make_unique<Face>();
    std::ifstream in(*paths[i], std::ios::binary);
    face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A missing file also ends up as empty bytes, and the test comes first so that the font parser
    // is not handed an empty buffer.
    if (face->bytes.empty() ||
        !stbtt_InitFont(&face->info, face->bytes.data(),
                        stbtt_GetFontOffsetForIndex(face->bytes.data(), 0))) {
      error = "UI: font " + paths[i]->string() + " could not be read";
      return nullptr;
    }
    library->faces_[i] = std::move(face);
  }
  return library;
}

const FontAtlas& FontLibrary::atlas(FontFace face, int px) {
  px = std::clamp(px, kMinPx, kMaxPx);
  ++useCounter_;
  for (const auto& a : atlases_) {
    if (a->face == face && a->px == px) {
      a->lastUse = useCounter_;
      return *a;
    }
  }
  // Eviction frees the texture and the atlas together, so a reference from an earlier call must
  // not be kept across later ones.
  if (atlases_.size() >= kMaxAtlases) {
    auto oldest =
        std::min_element(atlases_.begin(), atlases_.end(),
                         [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
    glDeleteTextures(1, &(*oldest)->texture);
    atlases_.erase(oldest);
  }
  // Atlases are held by pointer, so growing the vector does not move those already handed out.
  atlases_.push_back(bake(face, px));
  atlases_.back()->lastUse = useCounter_;
  return *atlases_.back();
}

std::unique_ptr<FontAtlas> FontLibrary::bake(FontFace face, int px) const {
  const Face& f = *faces_[static_cast<std::size_t>(face)];
  auto atlas = std::make_unique<FontAtlas>();
  atlas->face = face;
  atlas->px = px;
  atlas->codepoints = codepointsOf(face);
  // A text face has 95 + 96 + 10 = 201 codepoints. At 32 px the estimate below is 201 * 1024 * 2 /
  // 3 + 1024 = 138240 pixels, so the side starts at 512.
  const int count = static_cast<int>(atlas->codepoints.size());

  // Square-ish glyph cells with room to spare; doubled until everything packs.
  int side = 64;
  while (side * side < count * px * px * 2 / 3 + px * px) side *= 2;
  std::vector<stbtt_packedchar> packed(count);
  std::vector<int> wanted(atlas->codepoints.begin(), atlas->codepoints.end());
  std::vector<unsigned char> pixels;
  for (;; side *= 2) {
    // Each attempt starts from a cleared bitmap, or glyphs of the failed one would show through.
    pixels.assign(static_cast<std::size_t>(side) * side, 0);
    stbtt_pack_context pack;
    // One pixel of padding keeps linear filtering from picking up a neighbouring glyph.
    if (!stbtt_PackBegin(&pack, pixels.data(), side, side, 0, 1, nullptr)) break;
    stbtt_pack_range range{};
    range.font_size = static_cast<float>(px);
    range.array_of_unicode_codepoints = wanted.data();
    range.num_chars = count;
    // Results come back in the order of the codepoints asked for, which keeps `glyphs` parallel to
    // `codepoints`.
    range.chardata_for_range = packed.data();
    const int ok = stbtt_PackFontRanges(&pack, f.bytes.data(), 0, &range, 1);
    stbtt_PackEnd(&pack);
    // Breaking out skips the doubling, so `side` still matches the bitmap for the UVs and the
    // upload below.
    if (ok || side >= 4096) break;
  }

  const float scale = stbtt_ScaleForPixelHeight(&f.info, static_cast<float>(px));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
  atlas->ascent = ascent * scale;
  // Font files give the descent as a negative number; it is stored positive, as a distance below
  // the baseline.
  atlas->descent = -descent * scale;
  atlas->lineHeight = (ascent - descent + gap) * scale;

  const float inv = 1.0f / static_cast<float>(side);
  atlas->glyphs.reserve(count);
  for (const stbtt_packedchar& c : packed) {
    atlas->glyphs.push_back(Glyph{c.x0 * inv, c.y0 * inv, c.x1 * inv, c.y1 * inv, c.xoff, c.yoff,
                                  c.xoff2, c.yoff2, c.xadvance});
  }

  atlas->texture = uploadR8Texture(side, side, pixels.data(), GL_CLAMP_TO_EDGE);
  return atlas;
}

// Needs `at` inside the text. At least one byte is consumed even when it is malformed, so loops
// that call this until the end do finish.
std::uint32_t nextCodepoint(std::string_view text, std::size_t& at) {
  constexpr std::uint32_t kBad = 0xFFFD;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at++);
  if (lead < 0x80) return lead;
  int extra = 0;
  std::uint32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return kBad;
  }
  for (int i = 0; i < extra; ++i) {
    // The offending byte is not consumed, so the next call reads it as the start of a new
    // sequence.
    if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return kBad;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
    // sign.
    cp = (cp << 6) | (byte(at++) & 0x3F);
  }
  // Smallest value allowed for each count of extra bytes, which rejects overlong forms: C0 80
  // decodes to 0, below 0x80. Surrogates are refused too.
  constexpr std::array<std::uint32_t, 4> kMinimum = {0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kBad;
  return cp;
}

}  // namespace qv
