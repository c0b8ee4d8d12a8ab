/*
 * Prints a failed check's place, condition and reason to stderr, flushing first because abort()
 * need not flush open streams.
 */
#include "platform/core/check.h"

#include <cstdio>
#include <cstdlib>

namespace qv::detail {

void checkFailed(const char* condition, std::string_view message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s: %.*s\n", file, line, condition,
               static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace qv::detail
