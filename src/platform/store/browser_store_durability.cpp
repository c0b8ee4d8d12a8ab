#include <emscripten.h>

#include "platform/store/store_durability.h"

namespace qv {

void commitWritten() {
  // The page's shell owns the IndexedDB side; without it (the console under Node) the file
  // system is the host's and already durable.
  EM_ASM({
    if (Module.keepProgress) Module.keepProgress();
  });
}

}  // namespace qv
