/*
 * Passes scene changes to the runtime, which must already be set.
 */
#include "platform/core/services.h"

#include "platform/core/runtime.h"

namespace qv {

void Services::loadScene(std::string name) {
  runtime->requestLoad(std::move(name));
}

}  // namespace qv
