#include <gtest/gtest.h>

#include "support/allocation_counter.h"
#include "test_components.h"

namespace qv::test {
namespace {

// A busy component: a sequence that loops forever, one restarted every few frames (its frame is
// reused from the pool), and a repeating timer.
class Busy : public Component {
 public:
  int32_t ticks = 0;
  static void describe(FieldTableBuilder<Busy>& t) { t.handler("Tick", &Busy::Tick); }
  void Tick() { ++ticks; }

  void onStart() override {
    startSequence(loop());
    invokeRepeating("Tick", 0.0f, 0.05f);
  }
  void onUpdate() override {
    if (++frames_ % 5 == 0) startSequence(shortWait());
  }

 private:
  Sequence loop() {
    for (;;) {
      co_await wait(0.1f);
      ++ticks;
    }
  }
  Sequence shortWait() {
    co_await wait(0.03f);
    ++ticks;
  }
  int frames_ = 0;
};

TEST(Allocation, SteadyFramesOfAThousandBusyComponentsAllocateNothing) {
  static bool registered = false;
  if (!registered) {
    componentRegistry().add<Busy>("Busy");
    registered = true;
  }
  Harness h;
  h.load([](Scene& s) {
    for (int i = 0; i < 1000; ++i) s.addComponent<Busy>(s.createObject("busy" + std::to_string(i)));
  });
  h.frames(120);  // warm-up: the pool and the lists reach their working size
  const AllocationCounter counter;
  h.frames(600);
  EXPECT_EQ(counter.count(), 0u);
  EXPECT_GT(h.runtime.scene()->find<Busy>()->ticks, 0);
}

}  // namespace
}  // namespace qv::test
