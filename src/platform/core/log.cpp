/*
 * Writes lines by explicit length, through a %.*s precision or fwrite, because a string_view need
 * not end in a null character.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace qv {

void logWarning(std::string_view subsystem, std::string_view message) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(subsystem.size()), subsystem.data(),
               static_cast<int>(message.size()), message.data());
}

void logDebugLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace qv
