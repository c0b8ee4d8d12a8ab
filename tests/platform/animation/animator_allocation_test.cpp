/*
 * Checks that frames of an animator allocate nothing, whether they set flags by id or by name, set
 * triggers, read state back or play a state outright. Loading comes first under its own counter,
 * which proves that the counter registers allocations at all.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/animation/animator.h"
#include "platform/animation/controller_library.h"
#include "support/allocation_counter.h"

namespace qv {
namespace {

TEST(AnimatorAllocationTest, FramesOfFlagsAndUpdatesAllocateNothing) {
  const test::AllocationCounter loading;
  const char* root = std::getenv("QV_SOURCE_DIR");
  ControllerLibrary library(std::filesystem::path(root ? root : ".") / "assets" / "animators");
  ControllerLoad load = library.get("creature");
  ASSERT_TRUE(load.controller) << load.error;
  Animator animator(load.controller);
  const ParamId run = animator.paramId("isRun");

  ASSERT_GT(loading.count(), 0u) << "the counter must see the loads above";
  const test::AllocationCounter frames;
  for (int frame = 0; frame < 600; ++frame) {
    // Flips every 30 frames: 0 to 29 move, 30 to 59 idle, so both flags keep changing while
    // allocations are counted.
    const bool moving = (frame / 30) % 2 == 0;
    animator.setBool(run, moving);
    animator.setBool("isIdle", !moving);
    animator.setBool("isDeath", frame == 500);
    animator.setTrigger("isSwimTrigger");
    animator.setBool("isNotAFlag", true);
    if (frame == 300) animator.play("Eat");
    (void)animator.getBool("isRun");
    (void)animator.currentState();
    animator.update(1.0f / 60.0f);
  }
  EXPECT_EQ(frames.count(), 0u);
}

}  // namespace
}  // namespace qv
