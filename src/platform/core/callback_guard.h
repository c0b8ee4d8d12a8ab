#pragma once

#include <exception>
#include <string_view>

namespace qv {

class Component;

// What happens to an exception that escapes a component's callback (creation, start, frame and
// physics updates, contacts, activation, timers, timed sequences, bound handlers): it is a fault
// of that one component, not of the frame. It is logged with the component's class, the object's
// path and the callback, and the frame goes on with the next component. Nothing else in the
// engine catches game exceptions, and no exception crosses the frame loop.
void reportEscapedException(const Component& component, std::string_view callback,
                            std::string_view what) noexcept;

// The same report for a callback that no component owns (a tool's or a test's handler); `who`
// names whoever registered it.
void reportEscapedException(std::string_view who, std::string_view callback,
                            std::string_view what) noexcept;

template <class F>
void guardCallback(const Component& component, std::string_view callback, F&& call) noexcept {
  try {
    call();
  } catch (const std::exception& e) {
    reportEscapedException(component, callback, e.what());
  } catch (...) {
    reportEscapedException(component, callback, "an exception that is not a std::exception");
  }
}

}  // namespace qv
