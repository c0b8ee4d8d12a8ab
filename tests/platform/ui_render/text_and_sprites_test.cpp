/*
 * Tests the small lookups behind drawing text and sprites: decoding UTF-8 into code points,
 * turning a sprite name into something drawable, and finding a glyph for each icon. The sprite
 * test writes its own table to a temporary directory, while the icon test reads the real icon
 * font.
 */
#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ui_render/font_library.h"
#include "platform/ui_render/icons.h"
#include "platform/ui_render/sprite.h"

namespace qv {
namespace {

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::vector<std::uint32_t> codepoints;
};

// clang-format off
const Utf8Case kUtf8[] = {
    {"ascii", "Ok", {'O', 'k'}},
    {"two_bytes", "\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
    {"three_bytes", "5\xE2\x82\xAC", {'5', 0x20AC}},
    {"four_bytes", "\xF0\x9F\x90\xBA", {0x1F43A}},
    {"cut_short", "a\xE2\x82", {'a', 0xFFFD}},
    {"stray_continuation", "\x80" "b", {0xFFFD, 'b'}},
    {"overlong", "\xC0\xAF", {0xFFFD}},
    {"surrogate", "\xED\xA0\x80", {0xFFFD}},
    {"beyond_unicode", "\xF4\x90\x80\x80", {0xFFFD}},
};
// clang-format on

class Utf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, DecodesOrReplacesEverySequence) {
  const Utf8Case& c = GetParam();
  std::vector<std::uint32_t> got;
  // The loop has no step of its own: nextCodepoint moves at past what it read, and must do so on
  // bad bytes too or the loop would not end. For "a" followed by a sequence cut short after two
  // bytes, it yields 'a' and then a single U+FFFD for both bytes.
  for (std::size_t at = 0; at < c.bytes.size();) got.push_back(nextCodepoint(c.bytes, at));
  EXPECT_EQ(got, c.codepoints);
}

INSTANTIATE_TEST_SUITE_P(Text, Utf8, ::testing::ValuesIn(kUtf8),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpriteNames, ReadTheirKindAndFallBackThroughTheTable) {
  const auto dir = std::filesystem::temp_directory_path() / "qv-sprites-test";
  std::filesystem::create_directories(dir);
  const auto file = dir / "sprites.json";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before it is loaded.
  std::ofstream(file) << R"({"level_0": "model:goat", "attack": "icon:attack"})";
  SpriteTable table;
  // load returns a problem text on failure and nothing on success, hence the inverted check.
  ASSERT_FALSE(SpriteTable::load(file, table));

  EXPECT_EQ(table.resolve("").kind, SpriteKind::Plain);
  EXPECT_EQ(table.resolve("icon:pause").codepoint, iconCodepoint("pause"));
  EXPECT_EQ(table.resolve("level_0").kind, SpriteKind::Model);
  // The name has no prefix, so it goes through the table to "model:goat", and the part after the
  // colon becomes the model.
  EXPECT_EQ(table.resolve("level_0").model, "goat");
  EXPECT_EQ(table.resolve("attack").codepoint, iconCodepoint("attack"));
  EXPECT_EQ(table.resolve("shape:pill").kind, SpriteKind::Shape);
  EXPECT_EQ(table.resolve("backdrop:night").kind, SpriteKind::Backdrop);
  // Two ways to be unknown: a valid prefix with a name that is no icon, and a bare name the table
  // lacks.
  EXPECT_EQ(table.resolve("icon:no_such_icon").kind, SpriteKind::Unknown);
  EXPECT_EQ(table.resolve("menu_background").kind, SpriteKind::Unknown);

  // A table entry that names nothing drawable is refused, naming the file and the entry.
  std::ofstream(file) << R"({"level_0": "goat.png"})";
  const auto problem = SpriteTable::load(file, table);
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("sprites.json"), std::string::npos) << *problem;
  EXPECT_NE(problem->find("/level_0"), std::string::npos) << *problem;
  std::ofstream(file) << "{not json";
  EXPECT_TRUE(SpriteTable::load(file, table));
  std::filesystem::remove_all(dir);
}

TEST(Icons, EveryIconNameHasAGlyphInTheInstalledFont) {
  const FontFiles files;
  std::ifstream in(files.icons, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  // A file that cannot be opened also gives an empty vector, so this catches a missing font before
  // it is parsed.
  ASSERT_FALSE(bytes.empty()) << files.icons;
  stbtt_fontinfo font;
  // stb_truetype keeps a pointer to the data and does not copy it, so bytes must outlive font.
  ASSERT_TRUE(stbtt_InitFont(&font, bytes.data(), 0));
  for (const IconGlyph& icon : kIcons) {
    // Glyph index 0 means the font has no glyph for the code point.
    EXPECT_NE(stbtt_FindGlyphIndex(&font, static_cast<int>(icon.codepoint)), 0) << icon.name;
  }
}

}  // namespace
}  // namespace qv
