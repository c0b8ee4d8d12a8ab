/*
 * Guards the frame loop against heap allocation. A scene with trigger zones, a walking player and
 * chasing agents is first run long enough to warm up, then run again while allocations are
 * counted. The contact total is checked as well, so that a scene where nothing happens cannot
 * pass.
 */
#include <gtest/gtest.h>

#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/scene_navigation/nav_mesh_surface.h"
#include "platform/scene_physics/scene_harness.h"
#include "support/allocation_counter.h"

namespace qv::test {
namespace {

int contactCount = 0;

// Counts contacts without the strings a ContactLog builds.
class ContactCounter final : public Component {
 public:
  void onTriggerEnter(SceneObject&) override { ++contactCount; }
  void onTriggerExit(SceneObject&) override { ++contactCount; }
  void onCollisionEnter(SceneObject&) override { ++contactCount; }
  void onControllerHit(SceneObject&) override { ++contactCount; }
};

// Frames of a busy scene (a walking player crossing zones, agents chasing it, contacts, queries)
// allocate nothing once the scene has run for a while.
TEST(SteadyFrames, AllocateNothing) {
  SceneHarness h;
  // The registry lasts for the whole process, so a repeated run of this test finds the type
  // already there and must not add it again.
  if (!componentRegistry().find("ContactCounter"))
    componentRegistry().add<ContactCounter>("ContactCounter");
  SceneObject* player = nullptr;
  std::vector<NavMeshAgent*> agents;
  h.load([&](Scene& s) {
    SceneObject& level = s.createObject("Level");
    s.addComponent<NavMeshSurface>(level);
    addBox(s, "Ground", {0, -0.5f, 0}, {60, 1, 60}, kWalkableLayer, false, &level);
    for (int i = 0; i < 4; ++i) {
      SceneObject& zone = addBox(s, "Zone", {-6.0f + 4.0f * i, 1, 0}, {2, 2, 2}, 2, true, &level);
      s.addComponent<ContactCounter>(zone);
    }
    // Built by hand because addPlayer attaches a ContactLog, whose strings would allocate during
    // the measured frames.
    player = &s.createObject("Player");
    player->transform().setPosition({-10, 0, 0});
    s.addComponent<CharacterController>(*player).center = {0, 1, 0};
    s.addComponent<ContactCounter>(*player);
    for (int i = 0; i < 8; ++i) {
      SceneObject& c = s.createObject("Creature");
      c.transform().setPosition({-10.0f + 2.5f * i, 0, 10});
      agents.push_back(&s.addComponent<NavMeshAgent>(c));
      s.addComponent<BoxCollider>(c).center = {0, 0.5f, 0};
    }
  });
  auto walk = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      // The direction flips every 100 frames. Unblocked, the player goes from x = -10 to 0 and
      // back, through the zones centred at -6 and -2.
      const float dir = (i / 100) % 2 == 0 ? 0.1f : -0.1f;
      player->getComponent<CharacterController>()->move({dir, -0.01f, 0});
      for (NavMeshAgent* a : agents) a->setDestination(player->transform().position());
      // Query results go into a fixed array on the stack, so the test itself adds no allocation
      // here.
      std::array<SceneObject*, 8> near{};
      h.physics.overlapSphere(player->transform().position(), 3.0f, kAllLayers, near, true);
      h.physics.raycast(player->transform().position() + glm::vec3(0, 1, 0), {0, -1, 0}, 2.0f);
      h.frames(1);
    }
  };
  // Two full round trips, so containers that grow on first use have had the chance to do so, and
  // the measured walk starts in the same direction.
  walk(400);
  contactCount = 0;
  const AllocationCounter counter;
  walk(200);
  // Read before the EXPECT macros, so that anything they allocate is not counted.
  const std::size_t allocations = counter.count();
  EXPECT_GT(contactCount, 0) << "the frames measured had contacts";
  EXPECT_EQ(allocations, 0u);
}

}  // namespace
}  // namespace qv::test
