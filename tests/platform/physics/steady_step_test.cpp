#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "physics_scene.h"
#include "support/allocation_counter.h"

// Bullet allocates through its own hook rather than operator new; routing it into the same count
// makes a step that grows Bullet's arrays show up too. Hooked before any world exists.
namespace {
void* countedBulletAlloc(std::size_t size) {
  qv::test::countAllocation();
  return std::malloc(size);
}
void countedBulletFree(void* p) {
  std::free(p);
}

const bool kHooked = [] {
  btAlignedAllocSetCustom(countedBulletAlloc, countedBulletFree);
  return true;
}();
}  // namespace

namespace qv {
namespace {

using namespace physics_test;

TEST(SteadyStep, AllocatesNothing) {
  ASSERT_TRUE(kHooked);
  PhysicsWorld world;
  addFloor(world, 1);
  world.createBody(triggerDesc(2, {0, 1, 0}, {6, 1, 6}));
  world.createBody(triggerDesc(3, {10, 1, 10}, {3, 1, 3}));
  std::vector<BodyId> walkers;
  for (int i = 0; i < 20; ++i) {
    BodyDesc d = boxDesc(100 + i, {0, 1, 0}, {0.4f, 0.5f, 0.4f}, BodyKind::Kinematic);
    walkers.push_back(world.createBody(d));
  }
  for (int i = 0; i < 4; ++i)
    world.createBody(sphereDesc(200 + i, {float(i) * 2 - 3, 3, -4}, 0.5f));
  const CharacterId player = addPlayer(world, 9, {-8, 0, 0});
  std::array<UserId, 16> found{};

  auto frame = [&](int step) {
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      const float angle = 0.02f * float(step) + 0.3f * float(i);
      const float radius = 3.0f + 0.4f * float(i);
      world.setKinematicTarget(walkers[i],
                               {radius * std::cos(angle), 0.5f, radius * std::sin(angle)},
                               glm::angleAxis(angle, glm::vec3(0, 1, 0)));
    }
    world.move(player, {0.1f * std::sin(0.01f * float(step)), -0.05f,
                        0.1f * std::cos(0.013f * float(step))});
    world.step(kStep_s);
    world.raycast(world.position(player), {0, -1, 0}, 1.2f);
    world.overlapSphere(world.position(player), 4.0f, kAllLayers, found);
  };
  // A full circle of the walkers first, so every pair the scene makes has been made once.
  for (int step = 0; step < 320; ++step) frame(step);
  const test::AllocationCounter counter;
  for (int step = 320; step < 640; ++step) frame(step);
  EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
}  // namespace qv
