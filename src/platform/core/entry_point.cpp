#include "platform/core/entry_point.h"

#include <cstdio>
#include <new>

namespace qv {

int runEntryPoint(std::string_view program, const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    // Nothing is allocated on this path: the message is written from what is at hand.
    std::fprintf(stderr, "%.*s: out of memory\n", static_cast<int>(program.size()), program.data());
    return kOutOfMemoryExit;
  }
}

}  // namespace qv
