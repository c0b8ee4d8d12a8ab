#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// The shortest decimal text that reads back as the same 32-bit float, in the form
// std::to_chars gives it: fixed or scientific, whichever is shorter, fixed on a tie ("360",
// "0.5", "1e+10", "-inf", "nan"). Console output, replays and scene values all go through here;
// it is our own so that every platform prints the same bytes, since not every C++ library we
// build with has floating-point to_chars.
inline constexpr std::size_t kFloatTextMax = 24;

// Writes into [first, first + kFloatTextMax) and returns one past the last character written.
char* formatFloat(char* first, float value);
std::string formatFloat(float value);

// The whole text as one number in to_chars' grammar (an optional '-', digits with an optional
// point and exponent, inf, infinity or nan; no spaces, no '+', no hexadecimal). False when the
// text is anything else or its magnitude is beyond what a float holds.
// The double reading serves durations summed in double precision, read with the same grammar.
bool parseFloat(std::string_view text, float& out);
bool parseFloat(std::string_view text, double& out);

}  // namespace qv
