#pragma once

#include <cstdint>
#include <string>

namespace qv {

// The time a level took as the success panel shows it: whole minutes, a colon and two digits of
// whole seconds ("0:42", "1:05", "12:00").
std::string takenText(float taken_s);

// Writes "+N" into `text`, reusing its storage: the panel's count-up rewrites it every step.
void setEarnedText(std::string& text, int32_t coins);

}  // namespace qv
