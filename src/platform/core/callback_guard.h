#pragma once

#include <exception>
#include <new>
#include <string_view>
#include <utility>

namespace qv {

class Component;

// What happens to an exception that escapes a component's callback (creation, start, frame and
// physics updates, contacts, activation, timers, timed sequences, bound handlers): it is a fault
// of that one component, not of the frame. It is logged with the component's class, the object's
// path and the callback, and the frame goes on with the next component. Nothing else in the
// engine catches game exceptions, and no exception crosses the frame loop but one: memory
// running out is the program's failure, not a component's, and ends the run at its entry point.
void reportEscapedException(const Component& component, std::string_view callback,
                            std::string_view what) noexcept;

// The same report for a callback that no component owns (a tool's or a test's handler); `who`
// names whoever registered it.
void reportEscapedException(std::string_view who, std::string_view callback,
                            std::string_view what) noexcept;

// Runs `call`; an exception escaping it goes to `report` with its message instead, except
// running out of memory, which goes on up.
template <class F, class Report>
void catchEscaped(F&& call, Report&& report) {
  try {
    call();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    report(std::string_view(e.what()));
  } catch (...) {
    report(std::string_view("an exception that is not a std::exception"));
  }
}

template <class F>
void guardCallback(const Component& component, std::string_view callback, F&& call) {
  catchEscaped(std::forward<F>(call),
               [&](std::string_view what) { reportEscapedException(component, callback, what); });
}

}  // namespace qv
