#include "movement_scene.h"
#include "support/allocation_counter.h"

namespace qv::test {
namespace {

// Once warmed, steering, turning and choosing the animation allocate nothing, swimming attack
// (the row that fires the trigger) included.
TEST_F(MovementGame, SteadyFramesAllocateNothing) {
  for (const char* level : {"Movement1Level", "MovementLevel"}) {
    SCOPED_TRACE(level);
    startIn(level);
    contacts().isWaterTrigger = true;
    controls().isAttack = true;
    stick(0.5f, 0.8f);
    run(30, 1.0f / 60.0f);
    AllocationCounter counter;
    run(60, 1.0f / 60.0f);
    EXPECT_EQ(counter.count(), 0u);
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace qv::test
