/*
 * Runs navigation agents in whole scenes and checks where their objects end up. Each test loads a
 * level through the harness, gives the creature a destination, steps frames and reads its
 * transform. The navigation mesh appears only once frames run, so tests that need it or the crowd
 * step a frame first. Time limits follow from the agent's speed of 5, with some spare for starting
 * and turning.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/scene_navigation/nav_mesh_surface.h"
#include "platform/scene_physics/scene_harness.h"

namespace qv::test {
namespace {

// Height is left out, so a small vertical offset between agent and ground does not count as
// distance.
float flatDistance(const glm::vec3& a, const glm::vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// A level root with a NavMeshSurface over ground and a wall 4 wide and 20 long across the
// straight line from (-10, 0, 0) to (10, 0, 0); agents are made before the mesh exists.
struct WallLevel {
  // Points into the scene and is set by build, so agent() may be called only after that.
  SceneObject* creature = nullptr;

  void build(Scene& s, bool wallActive = true) {
    SceneObject& level = s.createObject("Level");
    s.addComponent<NavMeshSurface>(level).activeOnly = true;
    addBox(s, "Ground", {0, -0.5f, 0}, {60, 1, 60}, kWalkableLayer, false, &level);
    SceneObject& wall = s.createObject("Wall", &level);
    // Both halves hang below this object, so one switch removes the whole wall. They cover z from
    // -10 to 0 and from 0 to 10 and meet without a gap.
    wall.setActive(wallActive);
    addBox(s, "North", {0, 1.5f, 5}, {4, 3, 10}, 0, false, &wall);
    addBox(s, "South", {0, 1.5f, -5}, {4, 3, 10}, 0, false, &wall);
    creature = &s.createObject("Creature");
    creature->transform().setPosition({-10, 0, 0});
    auto& agent = s.addComponent<NavMeshAgent>(*creature);
    agent.speed = 5.0f;
    // Full speed is reached after 5 / 20 = 0.25 seconds.
    agent.acceleration = 20.0f;
  }
  NavMeshAgent& agent() const { return *creature->getComponent<NavMeshAgent>(); }
};

TEST(SceneAgents, WalkRoundTheWallToTheirDestinationFacingTheirWay) {
  SceneHarness h;
  WallLevel level;
  h.load([&](Scene& s) { level.build(s); });
  EXPECT_FALSE(h.navigation.mesh()) << "built when the scene starts";
  h.frames(1);
  ASSERT_TRUE(h.navigation.mesh());
  ASSERT_TRUE(level.agent().onNavMesh()) << "joined when the mesh was built";
  ASSERT_TRUE(level.agent().setDestination({10, 0, 0}));

  float widestDetour = 0.0f;
  // Stops on arrival or after 600 frames, which is 10 seconds. The way round is about 30 long and
  // takes some 6 seconds; the distance check after the loop tells arrival from running out of
  // time.
  for (int frame = 0;
       frame < 600 && flatDistance(level.creature->transform().position(), {10, 0, 0}) > 0.3f;
       ++frame) {
    h.frames(1, 1.0f / 60.0f);
    const glm::vec3 p = level.creature->transform().position();
    // This is the wall's footprint, 4 wide and 20 long, tested after every frame so that cutting a
    // corner shows.
    EXPECT_FALSE(std::abs(p.x) < 2.0f && std::abs(p.z) < 10.0f)
        << "inside the wall at frame " << frame;
    widestDetour = std::max(widestDetour, std::abs(p.z));
    if (frame == 120) {
      const glm::vec3 heading = level.creature->transform().forward();
      EXPECT_NEAR(glm::length(heading), 1.0f, 1e-4f);
      // A dot product above 0.5 allows up to 60 degrees between facing and velocity, as the
      // creature may still be turning.
      EXPECT_GT(glm::dot(heading, glm::normalize(level.agent().velocity())), 0.5f)
          << "turning towards the way it walks";
    }
  }
  EXPECT_LT(flatDistance(level.creature->transform().position(), {10, 0, 0}), 0.3f);
  EXPECT_GT(widestDetour, 10.0f) << "went round the end of the wall";
}

TEST(SceneAgents, InactiveObstaclesDoNotCountWhenOnlyActiveOnesAreAsked) {
  SceneHarness h;
  WallLevel level;
  h.load([&](Scene& s) { level.build(s, false); });
  // Set before any frame has run, so the agent has to keep the destination until the mesh exists.
  level.agent().setDestination({10, 0, 0});
  // Six seconds; the straight 20 takes a little over four.
  h.frames(360, 1.0f / 60.0f);
  EXPECT_LT(flatDistance(level.creature->transform().position(), {10, 0, 0}), 0.3f);
  EXPECT_LT(std::abs(level.creature->transform().position().z), 0.5f) << "straight through";
}

TEST(SceneAgents, DisabledAgentStaysPutAndResumesWhenEnabled) {
  SceneHarness h;
  WallLevel level;
  h.load([&](Scene& s) { level.build(s); });
  level.agent().setDestination({-10, 0, 12});
  // After half a second the creature is still on its way to a point 12 off, so disabling
  // interrupts a real walk.
  h.frames(30, 1.0f / 60.0f);
  level.agent().setEnabled(false);
  const glm::vec3 held = level.creature->transform().position();
  h.frames(60, 1.0f / 60.0f);
  EXPECT_EQ(level.creature->transform().position(), held);

  level.agent().setEnabled(true);
  // No new destination is set, so arriving proves that the old one survived.
  h.frames(240, 1.0f / 60.0f);
  EXPECT_LT(flatDistance(level.creature->transform().position(), {-10, 0, 12}), 0.3f)
      << "kept its destination";
}

// The creature's collider follows the agent as a kinematic body, so running into the player
// (a controller standing still) is a solid collision both of them hear.
TEST(SceneAgents, CreatureWalkedIntoThePlayerCollidesOnBothObjects) {
  SceneHarness h;
  WallLevel level;
  h.load([&](Scene& s) {
    level.build(s);
    auto& body = s.addComponent<BoxCollider>(*level.creature);
    body.size = {1, 1, 1};
    // Half the box's height, so it rests on the ground instead of sinking into it.
    body.center = {0, 0.5f, 0};
    s.addComponent<ContactLog>(*level.creature);
    addPlayer(s, {-10, 0, 8});
  });
  // No kind is set here; the agent on the same object makes the body kinematic.
  EXPECT_EQ(level.creature->getComponent<BoxCollider>()->kind(), BodyKind::Kinematic);
  level.agent().setDestination({-10, 0, 8});
  h.frames(180, 1.0f / 60.0f);
  // Exactly one entry for each side, in this order, so a repeated or missing report fails.
  EXPECT_THAT(contacts(),
              ::testing::ElementsAre("Creature:collide:Player", "Player:collide:Creature"));
}

TEST(SceneAgents, DestroyedAgentLeavesTheCrowd) {
  SceneHarness h;
  WallLevel level;
  Scene& scene = h.load([&](Scene& s) { level.build(s); });
  // The agent joins the crowd once the mesh is built, which takes a frame.
  h.frames(1);
  ASSERT_EQ(h.navigation.crowd()->agentCount(), 1);
  scene.destroy(*level.creature);
  // The count is read only after further frames have run, giving the removal time to take effect.
  h.frames(2);
  EXPECT_EQ(h.navigation.crowd()->agentCount(), 0);
}

}  // namespace
}  // namespace qv::test
