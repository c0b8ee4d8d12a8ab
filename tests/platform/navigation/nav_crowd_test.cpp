/*
 * Drives a NavCrowd through whole journeys and checks where its agents go, stepping the simulation
 * by hand so that no clock is involved. The fixture supplies a new crowd on a field with a wall
 * across the middle; two tests at the level of the whole crowd build their own meshes for size and
 * capacity. A test adds agents, gives them destinations, calls update to make them walk and reads
 * the outcome back through their ids. Comparisons carry a tolerance except where an agent must not
 * have moved at all.
 */
#include "platform/navigation/nav_crowd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "platform/navigation/test_levels.h"
#include "support/allocation_counter.h"

namespace qv {
namespace {

// One tick. Loops written as 60 * n cover n simulated seconds, for example 60 * 20 is 1200 ticks
// or 20 seconds.
constexpr float kDt = 1.0f / 60.0f;

class NavCrowdTest : public ::testing::Test {
 protected:
  // ASSERT_TRUE leaves SetUp at once when the mesh or the crowd is missing, and googletest then
  // skips the test body, so no test dereferences a null crowd_.
  void SetUp() override {
    mesh_ = test::buildOrFail(test::fieldWithWall());
    ASSERT_TRUE(mesh_);
    NavCrowdResult result = NavCrowd::create(mesh_);
    ASSERT_TRUE(result) << result.error;
    crowd_ = std::move(result.crowd);
  }

  AgentId add(const glm::vec3& at, AgentParams params = {}) {
    const AgentId id = crowd_->addAgent(at, params);
    EXPECT_TRUE(id.valid());
    return id;
  }

  // The cast drops any fraction, so a quotient that rounds to just under a whole number gives one
  // tick fewer. Do not rely on an exact number of ticks after a call.
  void run(float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds / kDt); ++frame) crowd_->update(kDt);
  }

  // Looks at x and z alone, so a point on the roof counts as inside too. The comparisons are
  // strict: x = 1.9, z = 9.9 is inside, while x = 2.0 lies on the face and is outside.
  static bool insideWall(const glm::vec3& p) {
    return std::abs(p.x - test::kWallCentre.x) < test::kWallHalf.x &&
           std::abs(p.z - test::kWallCentre.z) < test::kWallHalf.z;
  }

  std::shared_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
};

TEST_F(NavCrowdTest, AgentWalksRoundTheWallToItsDestination) {
  const AgentId id = add({-10.0f, 0.0f, 0.0f});
  ASSERT_TRUE(crowd_->setDestination(id, {10.0f, 0.0f, 0.0f}));
  // The straight line keeps z at 0, so the largest |z| seen tells whether the agent took the
  // detour; it must exceed the wall's half length of 10.
  float farthestSideways = 0.0f;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    crowd_->update(kDt);
    const glm::vec3 p = crowd_->position(id);
    ASSERT_FALSE(insideWall(p)) << "frame " << frame << " at " << p.x << "," << p.z;
    farthestSideways = std::max(farthestSideways, std::abs(p.z));
  }
  EXPECT_LT(test::flatDistance(crowd_->position(id), {10.0f, 0.0f, 0.0f}), 0.3f);
  EXPECT_GT(farthestSideways, test::kWallHalf.z) << "went round the end of the wall";
  EXPECT_LT(crowd_->remainingDistance(id), 0.3f);
  EXPECT_LT(glm::length(crowd_->velocity(id)), 0.1f);
}

TEST_F(NavCrowdTest, DestinationIsSnappedToTheMeshOrRefused) {
  const AgentId id = add({-10.0f, 0.0f, 0.0f});

  // A point already on the mesh reads back exactly, so callers can compare it with a point
  // they stored earlier.
  const glm::vec3 start = crowd_->position(id);
  ASSERT_TRUE(crowd_->setDestination(id, start));
  EXPECT_EQ(crowd_->destination(id), start);

  // Three units past the ground's edge at x = 30. The bound of 28.5 below leaves room for the
  // strip along the edge that the agent's radius takes away from the mesh.
  ASSERT_TRUE(crowd_->setDestination(id, {33.0f, 0.5f, 5.0f}));
  const glm::vec3 snapped = crowd_->destination(id);
  EXPECT_TRUE(mesh_->isOnMesh(snapped));
  EXPECT_GT(snapped.x, 28.5f) << "the nearest point lies on the field's edge";
  EXPECT_NEAR(snapped.z, 5.0f, 0.01f);

  EXPECT_FALSE(crowd_->setDestination(id, {80.0f, 0.0f, 5.0f}));
  EXPECT_EQ(crowd_->destination(id), snapped) << "a refused point keeps the previous destination";

  // The middle of the wall: the nearest walkable point is beside it, never on its roof.
  ASSERT_TRUE(crowd_->setDestination(id, {0.0f, 3.0f, 0.0f}));
  EXPECT_FALSE(insideWall(crowd_->destination(id)));
  EXPECT_LT(crowd_->destination(id).y, 0.3f);
}

TEST_F(NavCrowdTest, DisabledAgentStaysPutAndResumesWithItsDestination) {
  const AgentId walker = add({-10.0f, 0.0f, 15.0f});
  const AgentId sleeper = add({-10.0f, 0.0f, -15.0f});
  ASSERT_TRUE(crowd_->setDestination(walker, {10.0f, 0.0f, 15.0f}));
  ASSERT_TRUE(crowd_->setDestination(sleeper, {10.0f, 0.0f, -15.0f}));
  run(1.0f);

  crowd_->setEnabled(sleeper, false);
  const glm::vec3 heldAt = crowd_->position(sleeper);
  const glm::vec3 walkerAt = crowd_->position(walker);
  run(1.5f);
  // Exact equality is meant: a disabled agent must not creep at all, while the walker's progress
  // shows that the crowd kept running.
  EXPECT_EQ(crowd_->position(sleeper), heldAt);
  EXPECT_EQ(crowd_->velocity(sleeper), glm::vec3(0.0f));
  EXPECT_GT(glm::distance(crowd_->position(walker), walkerAt), 3.0f);

  crowd_->setEnabled(sleeper, true);
  EXPECT_EQ(crowd_->position(sleeper), heldAt);
  EXPECT_LT(test::flatDistance(crowd_->destination(sleeper), {10.0f, 0.0f, -15.0f}), 1e-3f);
  run(10.0f);
  EXPECT_LT(test::flatDistance(crowd_->position(sleeper), {10.0f, 0.0f, -15.0f}), 0.3f);
}

TEST_F(NavCrowdTest, DisabledAgentTakesNoPartInAvoidance) {
  // The walker's straight line runs through the disabled agent; it must not swerve.
  const AgentId walker = add({-20.0f, 0.0f, 20.0f});
  const AgentId blocker = add({-10.0f, 0.0f, 20.0f});
  crowd_->setEnabled(blocker, false);
  ASSERT_TRUE(crowd_->setDestination(walker, {0.0f, 0.0f, 20.0f}));
  float drift = 0.0f;
  for (int frame = 0; frame < 60 * 6; ++frame) {
    crowd_->update(kDt);
    drift = std::max(drift, std::abs(crowd_->position(walker).z - 20.0f));
  }
  EXPECT_LT(drift, 0.05f);
}

TEST_F(NavCrowdTest, AgentComesToRestAtItsStoppingDistance) {
  for (const float stopping : {0.0f, 2.0f, 6.0f}) {
    AgentParams params;
    params.stoppingDistance = stopping;
    params.speed = 6.0f;
    const AgentId id = add({-25.0f, 0.0f, 20.0f}, params);
    const glm::vec3 goal(10.0f, 0.0f, 20.0f);
    ASSERT_TRUE(crowd_->setDestination(id, goal));
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 12; ++frame) {
      crowd_->update(kDt);
      // The nearest approach exposes an agent that runs past its stopping point and backs up,
      // which the final distance alone would miss. With a stopping distance of 2 it may come no
      // closer than 1.7.
      closest = std::min(closest, test::flatDistance(crowd_->position(id), goal));
    }
    EXPECT_NEAR(test::flatDistance(crowd_->position(id), goal), stopping, 0.3f) << stopping;
    EXPECT_GT(closest, stopping - 0.3f) << "overshot, stopping distance " << stopping;
    EXPECT_LT(glm::length(crowd_->velocity(id)), 0.05f) << stopping;
    crowd_->removeAgent(id);
  }
}

TEST_F(NavCrowdTest, DestinationAtOwnPositionStopsTheAgent) {
  const AgentId id = add({-25.0f, 0.0f, 20.0f});
  ASSERT_TRUE(crowd_->setDestination(id, {25.0f, 0.0f, 20.0f}));
  run(2.0f);
  ASSERT_TRUE(crowd_->setDestination(id, crowd_->position(id)));
  run(3.0f);
  const glm::vec3 rest = crowd_->position(id);
  run(1.0f);
  EXPECT_EQ(crowd_->position(id), rest);
  EXPECT_LT(crowd_->remainingDistance(id), 0.1f);
}

TEST_F(NavCrowdTest, ChaserReRequestedEveryFrameGoesRoundTheWall) {
  AgentParams params;
  params.speed = 5.0f;
  params.stoppingDistance = 1.5f;
  const AgentId chaser = add({-10.0f, 0.0f, 0.0f}, params);
  glm::vec3 target(10.0f, 0.0f, -6.0f);
  for (int frame = 0; frame < 60 * 14; ++frame) {
    // The target slides along the far side of the wall from z = -6 to 6 in 12 seconds, and
    // std::min holds it there for the last two. Seen from the chaser's start, the shorter way
    // round changes ends as it crosses z = 0.
    target.z = std::min(6.0f, target.z + 1.0f * kDt);
    ASSERT_TRUE(crowd_->setDestination(chaser, target));
    crowd_->update(kDt);
    ASSERT_FALSE(insideWall(crowd_->position(chaser))) << "frame " << frame;
  }
  EXPECT_LT(test::flatDistance(crowd_->position(chaser), target), params.stoppingDistance + 0.3f);
}

TEST_F(NavCrowdTest, LatestDestinationWinsWhileAPathIsStillPending) {
  const AgentId id = add({-10.0f, 0.0f, 15.0f});
  ASSERT_TRUE(crowd_->setDestination(id, {10.0f, 0.0f, 15.0f}));
  // No update runs between the two requests. The goals are 1 apart and the tolerance is 0.1, so an
  // agent that ends at the first one fails the test.
  ASSERT_TRUE(crowd_->setDestination(id, {10.0f, 0.0f, 16.0f}));
  run(10.0f);
  EXPECT_LT(test::flatDistance(crowd_->position(id), {10.0f, 0.0f, 16.0f}), 0.1f);
}

TEST_F(NavCrowdTest, SteadyFramesAllocateNothing) {
  const AgentId a = add({-20.0f, 0.0f, -20.0f});
  const AgentId b = add({-20.0f, 0.0f, 20.0f});
  glm::vec3 target(15.0f, 0.0f, 0.0f);
  // These warm-up ticks run before the counter exists, so allocations at the start of the journeys
  // are not counted. The measured loop keeps moving the goal, which covers repeated requests as
  // well as walking.
  for (int frame = 0; frame < 30; ++frame) {
    crowd_->setDestination(a, target);
    crowd_->setDestination(b, target);
    crowd_->update(kDt);
  }
  test::AllocationCounter counter;
  for (int frame = 0; frame < 600; ++frame) {
    target.z += 0.02f;
    crowd_->setDestination(a, target);
    crowd_->setDestination(b, target);
    crowd_->update(kDt);
    (void)crowd_->desiredHeading(a);
    (void)crowd_->remainingDistance(b);
  }
  EXPECT_EQ(counter.count(), 0u);
}

TEST_F(NavCrowdTest, HeadingTurnsTowardsTravelAtTheAngularSpeed) {
  AgentParams params;
  params.angularSpeed_deg = 90.0f;
  const AgentId id = add({-20.0f, 0.0f, -20.0f}, params);
  crowd_->setHeading(id, {-3.0f, 0.0f, 0.0f});  // the object was placed facing -X
  ASSERT_TRUE(crowd_->setDestination(id, {-20.0f, 0.0f, 20.0f}));  // due +Z, a quarter turn

  // Angles are measured from +Z towards +X, so facing -X is -90 degrees and the goal heading is 0.
  // The turn between them never meets the jump at 180 degrees, which lets plain subtraction give
  // the step.
  float previous = std::atan2(-1.0f, 0.0f);
  for (int frame = 0; frame < 30; ++frame) {
    crowd_->update(kDt);
    const glm::vec3 h = crowd_->desiredHeading(id);
    const float angle = std::atan2(h.x, h.z);
    EXPECT_LE(std::abs(angle - previous), glm::radians(90.0f) * kDt + 1e-4f) << frame;
    previous = angle;
  }
  // At 1.5 degrees a tick, 30 ticks bring the heading to about -45, so a reading of -30 or more
  // means it turned too fast.
  EXPECT_LT(previous, glm::radians(-30.0f)) << "a quarter turn takes a second";
  run(2.0f);
  const glm::vec3 h = crowd_->desiredHeading(id);
  EXPECT_NEAR(h.z, 1.0f, 1e-3f);
  EXPECT_NEAR(glm::length(h), 1.0f, 1e-4f);
}

TEST_F(NavCrowdTest, WarpMovesAtOnceAndKeepsTheDestination) {
  const AgentId id = add({-20.0f, 0.0f, 20.0f});
  ASSERT_TRUE(crowd_->setDestination(id, {20.0f, 0.0f, 20.0f}));
  run(0.5f);
  ASSERT_TRUE(crowd_->warp(id, {15.0f, 0.0f, 20.0f}));
  EXPECT_LT(test::flatDistance(crowd_->position(id), {15.0f, 0.0f, 20.0f}), 0.01f);
  run(4.0f);
  EXPECT_LT(test::flatDistance(crowd_->position(id), {20.0f, 0.0f, 20.0f}), 0.3f);
  EXPECT_FALSE(crowd_->warp(id, {90.0f, 0.0f, 0.0f}));
}

TEST_F(NavCrowdTest, RemovedAgentsIdIsStaleAndItsSlotIsReused) {
  const AgentId old = add({-20.0f, 0.0f, 20.0f});
  crowd_->removeAgent(old);
  const AgentId fresh = add({10.0f, 0.0f, 10.0f});
  EXPECT_EQ(fresh.index, old.index);
  EXPECT_NE(fresh, old);
  EXPECT_FALSE(crowd_->contains(old));
  EXPECT_FALSE(crowd_->setDestination(old, {0.0f, 0.0f, 20.0f}));
  // Both calls use the stale id and must do nothing. If they went by the index alone, they would
  // disable and then remove the fresh agent that now owns the slot.
  crowd_->setEnabled(old, false);
  crowd_->removeAgent(old);
  EXPECT_TRUE(crowd_->enabled(fresh));
  EXPECT_EQ(crowd_->agentCount(), 1);
}

TEST(NavCrowdLargeLevel, AgentCrossesManyTilesRoundObstacles) {
  NavMeshInput input = test::openField(100.0f);
  // Six barriers, each 8 wide and 80 long, stand across the line z = 0 at x = -75 to 75. The agent
  // has to go out beyond z = 40 or -40 to get by.
  for (int i = 0; i < 6; ++i) input.addObstacleBox({-75.0f + 30.0f * i, 2.0f, 0.0f}, {4, 2, 40});
  const auto mesh = test::buildOrFail(input);
  ASSERT_TRUE(mesh);
  ASSERT_GT(mesh->tileCount(), 16);
  NavCrowdResult result = NavCrowd::create(mesh);
  ASSERT_TRUE(result) << result.error;
  NavCrowd& crowd = *result.crowd;
  AgentParams params;
  params.speed = 8.0f;
  const AgentId id = crowd.addAgent({-95.0f, 0.0f, 0.0f}, params);
  const glm::vec3 goal(95.0f, 0.0f, 0.0f);
  ASSERT_TRUE(crowd.setDestination(id, goal));
  for (int frame = 0; frame < 60 * 60 && test::flatDistance(crowd.position(id), goal) > 0.3f;
       ++frame) {
    crowd.update(kDt);
  }
  EXPECT_LT(test::flatDistance(crowd.position(id), goal), 0.3f);
}

TEST(NavCrowdCapacity, RefusesAgentsBeyondCapacityOrOffTheMesh) {
  const auto mesh = test::buildOrFail(test::openField(10.0f));
  ASSERT_TRUE(mesh);
  NavCrowdSettings settings;
  settings.capacity = 2;
  NavCrowdResult result = NavCrowd::create(mesh, settings);
  ASSERT_TRUE(result) << result.error;
  NavCrowd& crowd = *result.crowd;
  // Refused agents must not use up a slot: after this failure and the next, both places are still
  // free for the two valid agents.
  EXPECT_FALSE(crowd.addAgent({50.0f, 0.0f, 0.0f}, {}).valid());
  AgentParams huge;
  huge.radius = settings.maxAgentRadius * 2.0f;
  EXPECT_FALSE(crowd.addAgent({0.0f, 0.0f, 0.0f}, huge).valid());
  EXPECT_TRUE(crowd.addAgent({-5.0f, 0.0f, 0.0f}, {}).valid());
  EXPECT_TRUE(crowd.addAgent({5.0f, 0.0f, 0.0f}, {}).valid());
  EXPECT_FALSE(crowd.addAgent({0.0f, 0.0f, 5.0f}, {}).valid());
}

TEST_F(NavCrowdTest, PackChasingAMovingPointKeepsUpAndApart) {
  // Eight chasers after a quarry running a circle in the open beside the wall, as fighting
  // animals after the player.
  std::vector<AgentId> pack;
  for (int i = 0; i < 8; ++i) {
    AgentParams params;
    params.speed = 6.0f;
    params.stoppingDistance = 1.5f;
    pack.push_back(add({-20.0f + 2.5f * static_cast<float>(i), 0.0f, -20.0f}, params));
  }
  float closest = 1e9f, worstLag = 0.0f;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    const float t = static_cast<float>(frame) * kDt;
    // The circle spans x = -26 to -10, clear of the wall's face at x = -2. The quarry moves at 8 *
    // 0.4 = 3.2 units per second against the chasers' 6, so keeping up is possible.
    const glm::vec3 quarry(-18.0f + 8.0f * std::cos(t * 0.4f), 0.0f, 8.0f * std::sin(t * 0.4f));
    for (AgentId id : pack) crowd_->setDestination(id, quarry);
    crowd_->update(kDt);
    if (frame < 60 * 8) continue;  // closing in
    for (size_t a = 0; a < pack.size(); ++a) {
      const glm::vec3 p = crowd_->position(pack[a]);
      ASSERT_FALSE(insideWall(p));
      worstLag = std::max(worstLag, test::flatDistance(p, quarry));
      for (size_t b = a + 1; b < pack.size(); ++b)
        closest = std::min(closest, test::flatDistance(p, crowd_->position(pack[b])));
    }
  }
  EXPECT_LT(worstLag, 8.0f) << "a chaser fell behind";
  // Two radii of 0.5: touching, never overlapping by more than a little.
  EXPECT_GT(closest, 0.8f) << "two chasers ran into each other";
}

TEST_F(NavCrowdTest, RestingAgentSetsOffWhenSentBeyondItsStoppingDistance) {
  AgentParams params;
  params.stoppingDistance = 1.0f;
  const AgentId id = add({-10.0f, 0.0f, 10.0f}, params);
  run(2.0f);  // long at rest
  const glm::vec3 start = crowd_->position(id);
  // The goal is 0.8 away and the stopping distance is 1.0, so the agent must stay. The next goal,
  // 10 units off, has to wake it from that rest.
  ASSERT_TRUE(crowd_->setDestination(id, start + glm::vec3(0.8f, 0.0f, 0.0f)));
  run(1.0f);
  EXPECT_LT(test::flatDistance(crowd_->position(id), start), 0.05f) << "already within reach";
  ASSERT_TRUE(crowd_->setDestination(id, {-20.0f, 0.0f, 10.0f}));
  run(6.0f);
  EXPECT_NEAR(test::flatDistance(crowd_->position(id), {-20.0f, 0.0f, 10.0f}), 1.0f, 0.3f);
  EXPECT_LT(glm::length(crowd_->velocity(id)), 0.1f);
}

}  // namespace
}  // namespace qv
