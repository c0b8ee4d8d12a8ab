/*
 * Clamps and formats a win's time and coins for display.
 */
#include "level/end_panel_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qv {

std::string takenText(float taken_s) {
  // Clamping comes before the cast, so -3 reads 0:00 and 40000 reads 599:59.
  const int whole = static_cast<int>(std::floor(std::clamp(taken_s, 0.0f, 35999.0f)));
  const int seconds = whole % 60;
  return std::to_string(whole / 60) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds);
}

void setEarnedText(std::string& text, int32_t coins) {
  // Room for the plus and any int32_t.
  char digits[16];
  digits[0] = '+';
  const auto end = std::to_chars(digits + 1, digits + sizeof digits, coins).ptr;
  text.assign(digits, static_cast<size_t>(end - digits));
}

}  // namespace qv
