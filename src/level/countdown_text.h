#pragma once

#include <string>

namespace qv {

// The countdown display for `remaining_s`: " 0" M, then " : " or " : 0", then S, with M the
// whole minutes and S the whole seconds left. The zero-padding separator is used whenever the
// time is 10 s or less or S is below 10, so 125.3 s reads " 02 : 05" and 0.4 s " 00 : 00".
std::string countdownText(float remaining_s);

}  // namespace qv
