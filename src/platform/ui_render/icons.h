#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qv {

// The game's icon names ("icon:pause" in a sprite field) and their Font Awesome 4.7 glyphs.
// Names say what the control does, not what the glyph shows, so a glyph can change here alone.
struct IconGlyph {
  std::string_view name;
  std::uint32_t codepoint;
};

inline constexpr std::array kIcons = {
    IconGlyph{"pause", 0xf04c},   IconGlyph{"play", 0xf04b},     IconGlyph{"home", 0xf015},
    IconGlyph{"restart", 0xf01e}, IconGlyph{"next", 0xf051},     IconGlyph{"back", 0xf053},
    IconGlyph{"forward", 0xf054}, IconGlyph{"sound_on", 0xf028}, IconGlyph{"sound_off", 0xf026},
    IconGlyph{"share", 0xf1e0},   IconGlyph{"rate", 0xf005},     IconGlyph{"camera", 0xf00e},
    IconGlyph{"video", 0xf03d},   IconGlyph{"lock", 0xf023},     IconGlyph{"unlock", 0xf09c},
    IconGlyph{"close", 0xf00d},   IconGlyph{"ok", 0xf00c},       IconGlyph{"coins", 0xf1c0},
    IconGlyph{"paw", 0xf1b0},     IconGlyph{"facebook", 0xf09a}, IconGlyph{"youtube", 0xf16a},
    IconGlyph{"twitter", 0xf099}, IconGlyph{"reset", 0xf0e2},    IconGlyph{"exit", 0xf08b},
    IconGlyph{"attack", 0xf0e7},  IconGlyph{"swim", 0xf043},     IconGlyph{"walk", 0xf1b0},
    IconGlyph{"creep", 0xf070},   IconGlyph{"eat", 0xf0f5},      IconGlyph{"more", 0xf11b},
    IconGlyph{"shop", 0xf07a},    IconGlyph{"gift", 0xf06b},     IconGlyph{"life", 0xf004},
    IconGlyph{"timer", 0xf017},   IconGlyph{"trophy", 0xf091},   IconGlyph{"warning", 0xf071},
    IconGlyph{"player", 0xf124},  IconGlyph{"flag", 0xf024},     IconGlyph{"hourglass", 0xf252},
    IconGlyph{"film", 0xf008},    IconGlyph{"skip", 0xf050},     IconGlyph{"info", 0xf05a},
    IconGlyph{"return", 0xf060},
};

constexpr std::uint32_t iconCodepoint(std::string_view name) {
  for (const IconGlyph& icon : kIcons) {
    if (icon.name == name) return icon.codepoint;
  }
  return 0;
}

}  // namespace qv
