#include "platform/core/scheduler.h"

#include "platform/core/callback_guard.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/frame_pool.h"
#include "platform/core/log.h"

namespace qv {
namespace {

// A repeating timer that missed more periods than this in one pass fires this often, then
// skips the rest.
constexpr int kMaxCatchUpCalls = 8;

}  // namespace

// Frees the frame only if it was never released; after release the scheduler's entry owns it.
Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

void SequencePromise::unhandled_exception() {
  // Called while the exception is being handled, so the guard can rethrow it to report it. The
  // sequence then ends (it is at its final suspend); its owner carries on. Memory running out
  // goes on to whoever resumed the sequence.
  guardCallback(scheduler->ownerOf(entry), "a timed sequence", [] { throw; });
}

void* SequencePromise::operator new(std::size_t size) {
  return allocateFrame(size);
}
void SequencePromise::operator delete(void* p, std::size_t size) noexcept {
  freeFrame(p, size);
}

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
  h.promise().scheduler->sleep(h.promise().entry, seconds);
}

void WaitEndOfFrame::await_suspend(Sequence::Handle h) const noexcept {
  h.promise().scheduler->sleepUntilEndOfFrame(h.promise().entry);
}

Scheduler::Scheduler(size_t capacity) {
  entries_.reserve(capacity);
}

// Frames of dead entries still in the list are freed here too; compact has already removed the
// entries whose frames it destroyed.
Scheduler::~Scheduler() {
  for (Entry& e : entries_) {
    if (e.coroutine) e.coroutine.destroy();
  }
}

void Scheduler::startSequence(Component& owner, Sequence sequence) {
  auto h = sequence.release();
  if (!h) return;
  const auto index = static_cast<uint32_t>(entries_.size());
  // The entry and the promise's link to it must exist before the first resume, since a wait in the
  // first step writes to them.
  entries_.push_back({Kind::Sequence, Wake::Running, true, &owner, h, nullptr, 0.0, 0.0f});
  h.promise().scheduler = this;
  h.promise().entry = index;
  ++owner.scheduled_;
  ++depth_;
  resume(index);
  --depth_;
  if (depth_ == 0 && dirty_) compact();
}

// The first call is due delay_s from now; a period of zero or less makes a timer that fires once.
void Scheduler::startTimer(Component& owner, const HandlerAccess& handler, float delay_s,
                           float period_s) {
  entries_.push_back({Kind::Timer, Wake::AtTime, true, &owner, nullptr, &handler,
                      now_ + static_cast<double>(delay_s), period_s});
  ++owner.scheduled_;
}

void Scheduler::stopAll(Component& owner) {
  if (owner.scheduled_ == 0) return;
  for (Entry& e : entries_) {
    if (e.alive && e.owner == &owner) finish(e);
  }
  if (depth_ == 0) compact();
}

void Scheduler::sleep(uint32_t entry, double seconds) {
  Entry& e = entries_[entry];
  e.wake = Wake::AtTime;
  e.due = now_ + seconds;
}

void Scheduler::sleepUntilEndOfFrame(uint32_t entry) {
  entries_[entry].wake = Wake::EndOfFrame;
}

// Leaves the frame alone, because the coroutine being ended may be the one now running.
void Scheduler::finish(Entry& e) {
  e.alive = false;
  --e.owner->scheduled_;
  dirty_ = true;
}

void Scheduler::resume(uint32_t index) {
  Entry& e = entries_[index];
  // Set before resuming, so that a wait inside the step can overwrite it.
  e.wake = Wake::Running;
  auto h = e.coroutine;
  h.resume();
  // The vector may have grown while the sequence ran: look the entry up again.
  Entry& after = entries_[index];
  // stopAll may have finished this entry during the step; finishing it again would lower the
  // owner's count twice.
  if (after.alive && h.done()) finish(after);
}

void Scheduler::resumeDue() {
  ++depth_;
  const size_t count = entries_.size();  // what starts during this pass waits for the next
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (!e.alive || e.wake != Wake::AtTime || e.due > now_) continue;
    if (e.kind == Kind::Sequence) {
      resume(static_cast<uint32_t>(i));
      continue;
    }
    const HandlerAccess* handler = e.handler;
    Component* owner = e.owner;
    if (e.period > 0.0f) {
      // Catch up on the periods that have passed, each call seeing the timer already re-armed;
      // past a few, the rest are dropped and the timer re-armed from now, so no step size (and
      // no period so short that adding it no longer moves the due time) can stall the frame.
      for (int calls = 0; entries_[i].alive && entries_[i].due <= now_; ++calls) {
        if (calls == kMaxCatchUpCalls) {
          entries_[i].due = now_ + entries_[i].period;
          break;
        }
        entries_[i].due += entries_[i].period;
        guardCallback(*owner, handler->name(), [&] { handler->invoke(*owner, 0); });
      }
    } else {
      finish(e);
      guardCallback(*owner, handler->name(), [&] { handler->invoke(*owner, 0); });
    }
  }
  --depth_;
  if (depth_ == 0 && dirty_) compact();
}

void Scheduler::resumeEndOfFrame() {
  ++depth_;
  const size_t count = entries_.size();
  // A sequence that waits for the end of the frame again has already been passed, so it resumes in
  // the next pass.
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (e.alive && e.wake == Wake::EndOfFrame) resume(static_cast<uint32_t>(i));
  }
  --depth_;
  if (depth_ == 0 && dirty_) compact();
}

size_t Scheduler::liveCount() const {
  size_t n = 0;
  for (const Entry& e : entries_) n += e.alive ? 1 : 0;
  return n;
}

// Closes the gaps without changing start order. If the second of three entries is dead, the third
// moves to index 1 and its promise must be told, or its next wait would write to the wrong entry.
void Scheduler::compact() {
  size_t out = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.alive) {
      if (e.coroutine) e.coroutine.destroy();
      continue;
    }
    if (out != i) {
      entries_[out] = e;
      if (e.coroutine) e.coroutine.promise().entry = static_cast<uint32_t>(out);
    }
    ++out;
  }
  entries_.resize(out);
  dirty_ = false;
}

}  // namespace qv
