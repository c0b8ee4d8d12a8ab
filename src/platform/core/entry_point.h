#pragma once

#include <functional>
#include <string_view>

namespace qv {

// The exit status of a program that ran out of memory; 1 and 2 are taken by failed checks and
// bad input.
inline constexpr int kOutOfMemoryExit = 3;

// Runs a program's main body. An allocation that fails anywhere below ends the program with one
// line ("quorvane: out of memory") and kOutOfMemoryExit rather than an abort; whatever the
// store had acknowledged is already on disk.
int runEntryPoint(std::string_view program, const std::function<int()>& body);

}  // namespace qv
