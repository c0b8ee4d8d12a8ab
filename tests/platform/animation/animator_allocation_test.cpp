#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "platform/animation/animator.h"
#include "platform/animation/controller_library.h"

// Counts every heap allocation of this test program, so a steady animation frame can be
// checked to make none.
namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace qv {
namespace {

TEST(AnimatorAllocationTest, FramesOfFlagsAndUpdatesAllocateNothing) {
  const char* root = std::getenv("QV_SOURCE_DIR");
  ControllerLibrary library(std::filesystem::path(root ? root : ".") / "assets" / "animators");
  ControllerLoad load = library.get("creature");
  ASSERT_TRUE(load.controller) << load.error;
  Animator animator(load.controller);
  const ParamId run = animator.paramId("isRun");

  const long before = g_allocations.load();
  ASSERT_GT(before, 0) << "the counter must see the loads above";
  for (int frame = 0; frame < 600; ++frame) {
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
  EXPECT_EQ(g_allocations.load() - before, 0);
}

}  // namespace
}  // namespace qv
