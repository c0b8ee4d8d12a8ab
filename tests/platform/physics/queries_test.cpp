#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "physics_scene.h"

namespace qv::queries_test {
namespace {

using namespace physics_test;

constexpr UserId kFloor = 1, kCrate = 2, kZone = 3, kBall = 4, kPlayer = 5;
constexpr std::uint32_t kGroundLayer = 0, kPropLayer = 3, kCreatureLayer = 5, kPlayerLayer = 8;
// Turns a layer number into its mask bit: layer 3 becomes 8 and layer 5 becomes 32.
constexpr std::uint32_t bit(std::uint32_t layer) {
  return 1u << layer;
}

// Along +z at y = 1: a crate (z 4.5..5.5), a trigger (z 9..11), a ball (z 14.5..15.5), all above
// a floor; the player stands off to the side at x = 5.
class QueryScene : public ::testing::Test {
 protected:
  QueryScene() {
    addFloor(world, kFloor, kGroundLayer);
    world.createBody(boxDesc(kCrate, {0, 1, 5}, {0.5f, 0.5f, 0.5f}, BodyKind::Static, kPropLayer));
    world.createBody(triggerDesc(kZone, {0, 1, 10}, {1, 1, 1}, BodyKind::Static, kPropLayer));
    world.createBody(sphereDesc(kBall, {0, 1, 15}, 0.5f, BodyKind::Kinematic, kCreatureLayer));
    CharacterDesc d;
    d.userId = kPlayer;
    d.layer = kPlayerLayer;
    // The middle is 1.01 above the floor, and no move settles the player, so the ground probe
    // below can expect exactly that distance.
    d.position = {5, 1.01f, 0};
    player = world.createCharacter(d);
  }

  PhysicsWorld world;
  CharacterId player;
};

// An empty first means that the ray must hit nothing on this mask.
struct RayCase {
  std::uint32_t mask;
  std::optional<UserId> first;
};

class RayMasks : public QueryScene, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayMasks, HitsTheNearestColliderOnTheMaskAndNeverATrigger) {
  // The direction has length 2, yet the distances checked below are in world units, so the length
  // must not scale them. The ray runs level at y = 1, which is why it misses the floor below and
  // the player at x = 5.
  const auto hit = world.raycast({0, 1, 0}, {0, 0, 2}, 50.0f, GetParam().mask);
  ASSERT_EQ(hit.has_value(), GetParam().first.has_value());
  // The comparison above has already settled whether a miss is right, and a miss has no further
  // fields to check.
  if (!hit) return;
  EXPECT_EQ(hit->userId, *GetParam().first);
  // The near side is the centre minus 0.5: 5 - 0.5 for the crate and 15 - 0.5 for the ball.
  const float face = *GetParam().first == kCrate ? 4.5f : 14.5f;
  EXPECT_NEAR(hit->distance, face, 1e-3f);
  EXPECT_NEAR(hit->point.z, face, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, RayMasks,
    ::testing::Values(RayCase{kAllLayers, kCrate}, RayCase{bit(kPropLayer), kCrate},
                      RayCase{bit(kCreatureLayer), kBall},
                      RayCase{bit(kGroundLayer) | bit(kPlayerLayer), std::nullopt},
                      RayCase{0, std::nullopt}));

TEST_F(QueryScene, RayFromInsideAColliderSeesWhatLiesBeyond) {
  // The ground probe of a character: from its middle, down past its feet.
  const auto fromPlayer = world.raycast(world.position(player), {0, -1, 0}, 1.1f);
  ASSERT_TRUE(fromPlayer);
  EXPECT_EQ(fromPlayer->userId, kFloor);
  EXPECT_NEAR(fromPlayer->distance, 1.01f, 1e-3f);
  EXPECT_NEAR(fromPlayer->normal.y, 1.0f, 1e-4f);

  // The mask includes the crate's own layer, so the crate is passed over because the ray starts
  // inside it, not because it is filtered out.
  const auto fromCrate =
      world.raycast({0, 1, 5}, {0, -1, 0}, 2.0f, bit(kGroundLayer) | bit(kPropLayer));
  ASSERT_TRUE(fromCrate);
  EXPECT_EQ(fromCrate->userId, kFloor);

  // The floor is 1.0 below the start, and the crate around the start must not be reported in its
  // place.
  EXPECT_FALSE(world.raycast({0, 1, 5}, {0, -1, 0}, 0.9f)) << "too short to reach the floor";
}

struct SphereCase {
  glm::vec3 centre;
  float radius;
  std::uint32_t mask;
  bool includeTriggers;
  std::set<UserId> expected;
};

class SphereMasks : public QueryScene, public ::testing::WithParamInterface<SphereCase> {};

TEST_P(SphereMasks, FindsEveryOverlappingColliderOnTheMask) {
  // Eight slots exceed the five colliders in the scene, so the buffer does not limit these cases.
  std::array<UserId, 8> out{};
  const std::size_t n = world.overlapSphere(GetParam().centre, GetParam().radius, GetParam().mask,
                                            out, GetParam().includeTriggers);
  // Sets are compared because the order of the results is not part of the check.
  EXPECT_EQ(std::set<UserId>(out.begin(), out.begin() + long(n)), GetParam().expected);
  // A duplicate id would collapse in the set and make it smaller than n.
  EXPECT_EQ(std::set<UserId>(out.begin(), out.begin() + long(n)).size(), n) << "each collider once";
}

// The sphere at z = 10 with radius 6 spans z from 4 to 16 and so reaches crate, zone, ball and
// floor. With radius 4 it ends at 14, short of the ball at 14.5, and the result is empty.
INSTANTIATE_TEST_SUITE_P(
    Physics, SphereMasks,
    ::testing::Values(SphereCase{{0, 1, 10}, 6.0f, kAllLayers, false, {kFloor, kCrate, kBall}},
                      SphereCase{
                          {0, 1, 10}, 6.0f, kAllLayers, true, {kFloor, kCrate, kZone, kBall}},
                      SphereCase{{0, 1, 10}, 6.0f, bit(kCreatureLayer), false, {kBall}},
                      SphereCase{{0, 1, 10}, 4.0f, bit(kCreatureLayer), false, {}},
                      SphereCase{{0, 3, 2}, 1.0f, kAllLayers, true, {}},
                      SphereCase{{3, 1, 0}, 2.0f, bit(kPlayerLayer), false, {kPlayer}},
                      SphereCase{{3, 1, 0}, 2.0f, ~bit(kPlayerLayer), false, {kFloor}}));

TEST_F(QueryScene, SphereResultsStopAtTheCallersBuffer) {
  std::array<UserId, 2> out{};
  // Four colliders overlap this sphere when triggers count, but the result is the number written,
  // 2, and not the number found.
  EXPECT_EQ(world.overlapSphere({0, 1, 10}, 6.0f, kAllLayers, out, true), 2u);
}

constexpr UserId kBlock = 6;

struct SweepCase {
  const char* name;
  float x;  // the sweep's line, beside the middle of everything along +z
  SweepFilter filter;
  std::optional<UserId> first;
  float distance;
};

// A sphere of 0.25 m swept along +z at y = 1 meets the crate (1 m wide, near face at z = 4.5),
// the trigger, the kinematic ball (near side at 14.5), then a static block 4 m wide (near face at
// 18).
class SweepFilters : public QueryScene, public ::testing::WithParamInterface<SweepCase> {
 protected:
  SweepFilters() {
    world.createBody(boxDesc(kBlock, {0, 1, 20}, {2, 1, 2}, BodyKind::Static, kPropLayer));
  }
};

TEST_P(SweepFilters, StopsTheSphereAtTheFirstColliderTheFilterKeeps) {
  const SweepCase& c = GetParam();
  const auto hit = world.sweepSphere({c.x, 1, 0}, 0.25f, {0, 0, 3}, 50.0f, c.filter);
  ASSERT_EQ(hit.has_value(), c.first.has_value());
  if (!hit) return;
  EXPECT_EQ(hit->userId, *c.first);
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  const glm::vec3 centre(c.x, 1, hit->distance);
  EXPECT_NEAR(glm::distance(hit->point, centre), 0.25f, 1e-3f) << "touching the sphere's surface";
}

// Head-on, the centre stops a radius short of the face. Grazing the crate's edge 0.2 m out, it
// stops where the edge is a radius from it; Bullet rounds a box's edges by its 4 cm margin, so
// that is where a 0.29 m sphere meets an edge 4 cm inside the corner: 0.127 m further in.
INSTANTIATE_TEST_SUITE_P(
    Physics, SweepFilters,
    ::testing::Values(
        SweepCase{"Everything", 0.0f, {}, kCrate, 4.25f},
        SweepCase{"GrazingTheCratesEdge", 0.7f, {}, kCrate, 4.377f},
        SweepCase{"ClearOfTheCrateAndTheBall", 0.8f, {}, kBlock, 17.75f},
        SweepCase{"CreatureLayer", 0.0f, {bit(kCreatureLayer)}, kBall, 14.25f},
        SweepCase{"StaticOnly", 0.0f, {bit(kPropLayer) | bit(kCreatureLayer), true}, kCrate, 4.25f},
        SweepCase{"WideOnly", 0.0f, {kAllLayers, false, 2.0f}, kBlock, 17.75f},
        SweepCase{"WiderThanAnythingInTheWay", 0.0f, {kAllLayers, true, 5.0f}, std::nullopt, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryScene, ASweepStartingAgainstAColliderMeetsItAtOnce) {
  const auto touching = world.sweepSphere({0, 1, 4.25f}, 0.25f, {0, 0, 1}, 4.0f, {});
  ASSERT_TRUE(touching);
  EXPECT_EQ(touching->userId, kCrate);
  EXPECT_NEAR(touching->distance, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace qv::queries_test
