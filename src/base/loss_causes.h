#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv {

// Why a level was lost. None is a failure raised by hand, which names no cause.
enum class LossCause : uint8_t { None, TimeUp, Killed, Escape };

// Everything said about a loss, in one table: the failure panel's words and hint for next time,
// the panel's icon, and the bot's word for it in its result line and the balance report.
struct LossCauseRow {
  std::string_view says;  // a kill appends the killer: "Killed by " + "the lion"
  std::string_view hint;
  std::string_view icon;
  std::string_view report;
};

inline constexpr std::array<LossCauseRow, 4> kLossCauses = {{
    {"", "", "", ""},
    {"Time is up", "Your targets show on the minimap: head straight for them.", "icon:hourglass",
     "time up"},
    {"Killed by ", "Strike first, or keep out of the hunter's reach.", "icon:warning", "killed"},
    {"A villager reached the church", "Cut the villagers off from the church before you strike.",
     "icon:flag", "civilian reached the church"},
}};

constexpr const LossCauseRow& lossCauseRow(LossCause cause) {
  return kLossCauses[static_cast<std::size_t>(cause)];
}

}  // namespace qv
