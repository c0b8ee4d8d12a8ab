#pragma once

#include <string>

namespace qv {

// The countdown display for `remaining_s`: " 0" M, then " : " or " : 0", then S, with M the
// whole minutes and S the whole seconds left, so 125.3 s reads " 02 : 05" and 0.4 s " 00 : 00".
// The zero pads S below 10, and only then: at exactly 10 s a pad would read " 00 : 010".
std::string countdownText(float remaining_s);

}  // namespace qv
