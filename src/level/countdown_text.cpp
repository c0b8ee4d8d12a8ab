/*
 * Splits the time into whole minutes and floored leftover seconds, so 65.9 s gives 1 and 5, shown
 * as " 01 : 05".
 */
#include "level/countdown_text.h"

#include <cmath>

namespace qv {

std::string countdownText(float remaining_s) {
  const int minutes = static_cast<int>(std::floor(remaining_s / 60.0f));
  const int seconds = static_cast<int>(std::floor(std::fmod(remaining_s, 60.0f)));
  const char* separator = seconds >= 10 ? " : " : " : 0";
  return " 0" + std::to_string(minutes) + separator + std::to_string(seconds);
}

}  // namespace qv
