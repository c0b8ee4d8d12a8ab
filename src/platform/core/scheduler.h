#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/sequence.h"

namespace qv {

class Component;
class HandlerAccess;

// Timed sequences and timers of one scene, resumed in the order they were started. Timers keep
// their overshoot (the next due time is the last due time plus the period) and are cleared
// before they fire, so a handler may re-arm itself. All times are scaled game time in seconds.
class Scheduler {
 public:
  explicit Scheduler(size_t capacity = 4096);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  double now() const { return now_; }
  void setNow(double t) { now_ = t; }

  void startSequence(Component& owner, Sequence sequence);
  void startTimer(Component& owner, const HandlerAccess& handler, float delay_s, float period_s);
  // Ends everything the component owns. Safe from inside one of its own sequences: that one
  // finishes its current step and is never resumed.
  void stopAll(Component& owner);

  // Phase 4 of the frame: sequences waiting on time and timers whose time has come.
  void resumeDue();
  // Phase 6: sequences waiting for the end of the frame.
  void resumeEndOfFrame();

  size_t liveCount() const;

  // Called from the awaiters of a running sequence.
  void sleep(uint32_t entry, double seconds);
  void sleepUntilEndOfFrame(uint32_t entry);
  const Component& ownerOf(uint32_t entry) const { return *entries_[entry].owner; }

 private:
  enum class Kind : uint8_t { Sequence, Timer };
  enum class Wake : uint8_t { Running, AtTime, EndOfFrame };

  struct Entry {
    Kind kind;
    Wake wake;
    bool alive;
    Component* owner;
    coro::coroutine_handle<SequencePromise> coroutine;
    const HandlerAccess* handler;
    double due;
    float period;
  };

  void resume(uint32_t index);
  void finish(Entry& e);
  void compact();

  std::vector<Entry> entries_;
  double now_ = 0.0;
  int depth_ = 0;  // >0 while a pass runs; compaction waits for the outermost
  bool dirty_ = false;
};

}  // namespace qv
