#include "platform/core/callback_guard.h"

#include <string>

#include "platform/core/component.h"
#include "platform/core/component_type.h"
#include "platform/core/log.h"

namespace qv {

void reportEscapedException(const Component& component, std::string_view callback,
                            std::string_view what) noexcept {
  try {
    logWarning("CALLBACK", component.type().name() + " on \"" + component.object().path() +
                               "\" threw from " + std::string(callback) + ": " + std::string(what) +
                               "; carried on");
  } catch (...) {
    // Out of memory while reporting: the report is lost, the frame still goes on.
  }
}

}  // namespace qv
