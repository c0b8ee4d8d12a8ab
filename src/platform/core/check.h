#pragma once

#include <string_view>

namespace qv::detail {
[[noreturn]] void checkFailed(const char* condition, std::string_view message, const char* file,
                              int line);
}  // namespace qv::detail

// A broken invariant of our own code: stops the program with file:line, the condition and why it
// must hold. Unlike assert it stays on in every build, release included, since a game that runs
// on with a broken invariant corrupts what it shows and stores. Bad content or input never comes
// here; it gets a message and a safe outcome where it is read.
#define QV_CHECK(condition, message)  \
  ((condition) ? static_cast<void>(0) \
               : ::qv::detail::checkFailed(#condition, (message), __FILE__, __LINE__))
