#include <gtest/gtest.h>

#include <cstdint>
#include <new>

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

// Every form of operator new is counted and pairs with its delete, also under a sanitizer that
// checks which allocator freed what.
TEST(Allocation, EveryFormOfNewIsCountedAndFreedByItsDelete) {
  struct alignas(64) Wide {
    char bytes[64];
  };
  const AllocationCounter counter;
  int* plain = new int(1);
  int* nothrow = new (std::nothrow) int(2);
  int* array = new (std::nothrow) int[3]();
  Wide* wide = new Wide();
  Wide* wideNothrow = new (std::nothrow) Wide();
  Wide* wideArray = new (std::nothrow) Wide[2]();
  EXPECT_EQ(counter.count(), 6u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wideNothrow) % 64, 0u);
  delete plain;
  delete nothrow;
  delete[] array;
  delete wide;
  delete wideNothrow;
  delete[] wideArray;
  ::operator delete(::operator new(8, std::nothrow), std::nothrow);
  ::operator delete(::operator new(64, std::align_val_t(64), std::nothrow), std::align_val_t(64),
                    std::nothrow);
  EXPECT_EQ(counter.count(), 8u);
}

}  // namespace
}  // namespace qv::test
