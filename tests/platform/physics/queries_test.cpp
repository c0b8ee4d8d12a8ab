#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "physics_scene.h"

namespace qv::queries_test {
namespace {

using namespace physics_test;

constexpr UserId kFloor = 1, kCrate = 2, kZone = 3, kBall = 4, kPlayer = 5;
constexpr std::uint32_t kGroundLayer = 0, kPropLayer = 3, kCreatureLayer = 5, kPlayerLayer = 8;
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
    d.position = {5, 1.01f, 0};
    player = world.createCharacter(d);
  }

  PhysicsWorld world;
  CharacterId player;
};

struct RayCase {
  std::uint32_t mask;
  std::optional<UserId> first;
};

class RayMasks : public QueryScene, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayMasks, HitsTheNearestColliderOnTheMaskAndNeverATrigger) {
  const auto hit = world.raycast({0, 1, 0}, {0, 0, 2}, 50.0f, GetParam().mask);
  ASSERT_EQ(hit.has_value(), GetParam().first.has_value());
  if (!hit) return;
  EXPECT_EQ(hit->userId, *GetParam().first);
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

  const auto fromCrate =
      world.raycast({0, 1, 5}, {0, -1, 0}, 2.0f, bit(kGroundLayer) | bit(kPropLayer));
  ASSERT_TRUE(fromCrate);
  EXPECT_EQ(fromCrate->userId, kFloor);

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
  std::array<UserId, 8> out{};
  const std::size_t n = world.overlapSphere(GetParam().centre, GetParam().radius, GetParam().mask,
                                            out, GetParam().includeTriggers);
  EXPECT_EQ(std::set<UserId>(out.begin(), out.begin() + long(n)), GetParam().expected);
  EXPECT_EQ(std::set<UserId>(out.begin(), out.begin() + long(n)).size(), n) << "each collider once";
}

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
  EXPECT_EQ(world.overlapSphere({0, 1, 10}, 6.0f, kAllLayers, out, true), 2u);
}

}  // namespace
}  // namespace qv::queries_test
