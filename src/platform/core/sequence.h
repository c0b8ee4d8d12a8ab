#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/core/coroutine.h"

namespace qv {

class Scheduler;

struct SequencePromise;

// A timed sequence: a coroutine that waits game time (`co_await wait(1.0f)`) or the end of the
// frame (`co_await endOfFrame()`), acts, and ends. Started by Component::startSequence, it runs
// at once up to its first wait and then belongs to the component, which ends it when its object
// is deactivated or destroyed. Frames come from a pool, so restarting sequences in steady play
// does not touch the heap.
class [[nodiscard]] Sequence {
 public:
  using promise_type = SequencePromise;
  using Handle = coro::coroutine_handle<SequencePromise>;

  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  Sequence& operator=(Sequence&&) = delete;
  ~Sequence();

  Handle release() { return std::exchange(handle_, nullptr); }

 private:
  Handle handle_;
};

struct SequencePromise {
  Scheduler* scheduler = nullptr;
  uint32_t entry = 0;

  Sequence get_return_object() { return Sequence(Sequence::Handle::from_promise(*this)); }
  coro::suspend_always initial_suspend() noexcept { return {}; }
  coro::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept;

  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time; the sequence resumes on the first frame at or past it.
inline WaitSeconds wait(float seconds) {
  return WaitSeconds{seconds};
}
// Waits until the frame has been drawn.
inline WaitEndOfFrame endOfFrame() {
  return WaitEndOfFrame{};
}

}  // namespace qv
