#include "platform/core/callback_guard.h"

#include <string>

#include "platform/core/component.h"
#include "platform/core/component_type.h"
#include "platform/core/log.h"

namespace qv {

void reportEscapedException(std::string_view who, std::string_view callback,
                            std::string_view what) noexcept {
  try {
    logWarning("CALLBACK", std::string(who) + " threw from " + std::string(callback) + ": " +
                               std::string(what) + "; carried on");
  } catch (...) {
    // Out of memory while reporting: the report is lost, the frame still goes on.
  }
}

void reportEscapedException(const Component& component, std::string_view callback,
                            std::string_view what) noexcept {
  try {
    reportEscapedException(component.type().name() + " on \"" + component.object().path() + "\"",
                           callback, what);
  } catch (...) {
    // Out of memory while naming the component: the report is lost, the frame still goes on.
  }
}

}  // namespace qv
