/*
 * Drives a character through a physics world by explicit moves and checks where it ends up, what
 * it reports touching and whether it stands on ground. There is no simulation step here: a move
 * takes effect at once, and its result describes that move alone. Expected positions follow from a
 * character 1 wide and 2 tall, whose centre rests at y = 1 on a floor at 0. Small tolerances leave
 * room for the gap it keeps from surfaces.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "physics_scene.h"

namespace qv::character_test {
namespace {

using namespace physics_test;

constexpr UserId kFloor = 1, kWall = 2, kStepBox = 3, kPlayer = 9;

// Counts entries instead of testing for presence, so that a body reported twice in one move is
// noticed.
long hitsOf(const CharacterMove& m, UserId id) {
  return std::count(m.hits().begin(), m.hits().end(), id);
}

TEST(CharacterMove, SlidesAlongAWallReportingItOncePerMoveWhileGrounded) {
  PhysicsWorld world;
  addFloor(world, kFloor);
  world.createBody(boxDesc(kWall, {2, 2, 0}, {0.5f, 2, 10}));  // face at x = 1.5
  const CharacterId player = addPlayer(world, kPlayer);
  ASSERT_TRUE(world.grounded(player));

  int movesTouchingWall = 0;
  // At 0.2 a move the character reaches x = 1 after five moves, which leaves about 25 against the
  // wall; the check below allows 24. Sideways it keeps its full 30 * 0.1 = 3.
  for (int i = 0; i < 30; ++i) {
    const CharacterMove m = world.move(player, {0.2f, 0, 0.1f});
    EXPECT_TRUE(m.grounded) << "move " << i;
    EXPECT_LE(hitsOf(m, kWall), 1) << "move " << i;
    EXPECT_LE(hitsOf(m, kFloor), 1) << "move " << i;
    movesTouchingWall += int(hitsOf(m, kWall));
  }
  const glm::vec3 p = world.position(player);
  EXPECT_NEAR(p.x, 1.0f, 0.03f) << "stopped by the wall, a skin away";
  EXPECT_NEAR(p.z, 3.0f, 0.05f) << "the blocked part of each move turns into sliding";
  EXPECT_NEAR(p.y, 1.0f, 0.03f) << "no climbing the wall, no sinking";
  EXPECT_GE(movesTouchingWall, 24) << "every move once the wall is reached";
}

TEST(CharacterMove, WalkingOffALedgeIsNotGrounded) {
  PhysicsWorld world;
  world.createBody(boxDesc(kFloor, {-4, -0.5f, 0}, {5, 0.5f, 5}));  // edge at x = 1
  const CharacterId player = addPlayer(world, kPlayer);

  // Eight moves bring the centre to x = 0.8, still over the floor. Eleven more end at 1.9, where
  // even the trailing side at 1.4 is past the edge.
  for (int i = 0; i < 8; ++i)
    EXPECT_TRUE(world.move(player, {0.1f, 0, 0}).grounded) << "move " << i;
  for (int i = 0; i < 10; ++i) world.move(player, {0.1f, 0, 0});
  const CharacterMove off = world.move(player, {0.1f, 0, 0});
  EXPECT_FALSE(off.grounded);
  EXPECT_TRUE(off.hits().empty());
  EXPECT_FALSE(world.grounded(player));
  EXPECT_NEAR(world.position(player).y, 1.0f, 0.03f)
      << "a move without downward motion does not fall";
}

TEST(CharacterMove, FallsUntilItLands) {
  PhysicsWorld world;
  addFloor(world, kFloor);
  CharacterDesc d;
  d.userId = kPlayer;
  d.position = {0, 5, 0};
  const CharacterId player = world.createCharacter(d);
  EXPECT_FALSE(world.grounded(player));
  CharacterMove m;
  // Stops at the first grounded move, so that m describes the landing itself. The drop from 5 to 1
  // needs about four moves, and the limit of ten ends the loop if it never lands.
  for (int i = 0; i < 10 && !m.grounded; ++i) m = world.move(player, {0, -1, 0});
  EXPECT_TRUE(m.grounded);
  EXPECT_THAT(m.hits(), ::testing::ElementsAre(kFloor));
  EXPECT_NEAR(world.position(player).y, 1.0f, 0.03f);
  EXPECT_NEAR(world.bounds(player).min.y, 0.0f, 0.03f);
  // Extents are half sizes, so 1 means a height of 2.
  EXPECT_FLOAT_EQ(world.bounds(player).extents().y, 1.0f);
}

// A step height and whether the character should get on top of it.
struct StepCase {
  float height;
  bool climbs;
};

class CharacterStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(CharacterStep, ClimbsOnlyStepsWithinTheStepOffset) {
  PhysicsWorld world;
  addFloor(world, kFloor);
  const float h = GetParam().height;
  // The centre is at half the height, so the box stands on the floor and its top is at h.
  world.createBody(boxDesc(kStepBox, {4, h / 2, 0}, {2, h / 2, 3}));  // starts at x = 2
  const CharacterId player = addPlayer(world, kPlayer);               // step offset 0.3
  bool touched = false;
  // The compound assignment evaluates its right side each time. A short-circuiting "or" would stop
  // moving the character after the first touch.
  for (int i = 0; i < 30; ++i) touched |= hitsOf(world.move(player, {0.1f, 0, 0}), kStepBox) > 0;
  const glm::vec3 p = world.position(player);
  EXPECT_TRUE(touched);
  if (GetParam().climbs) {
    // A climbed step must cost no forward distance: 30 * 0.1 = 3. A step that is too high stops
    // the character at 2 - 0.5 = 1.5.
    EXPECT_NEAR(p.x, 3.0f, 1e-3f);
    EXPECT_NEAR(p.y, 1.0f + h, 0.03f);
    EXPECT_TRUE(world.grounded(player));
  } else {
    EXPECT_NEAR(p.x, 1.5f, 0.03f);
    EXPECT_NEAR(p.y, 1.0f, 0.03f);
  }
}

// 0.29 lies just under the offset of 0.3, while 0.5 is clearly above it.
INSTANTIATE_TEST_SUITE_P(Physics, CharacterStep,
                         ::testing::Values(StepCase{0.2f, true}, StepCase{0.29f, true},
                                           StepCase{0.5f, false}, StepCase{1.5f, false}));

struct SlopeCase {
  float angle_deg;
  bool climbs;  // slope limit 45
};

class CharacterSlope : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(CharacterSlope, WalksUpOnlySlopesWithinItsLimit) {
  PhysicsWorld world;
  addFloor(world, kFloor);
  // A slab rising towards +x, tilted about z, meeting the floor near x = 4.
  BodyDesc ramp = boxDesc(kWall, {4, 0, 0}, {2.5f, 0.1f, 5});
  // A positive turn about z lifts the +x end, so the character walks uphill.
  ramp.rotation = glm::angleAxis(glm::radians(GetParam().angle_deg), glm::vec3(0, 0, 1));
  world.createBody(ramp);
  const CharacterId player = addPlayer(world, kPlayer);
  // The small downward part presses the character onto the slope. Unhindered, it would reach x =
  // 5.
  for (int i = 0; i < 50; ++i) world.move(player, {0.1f, -0.05f, 0});
  const glm::vec3 p = world.position(player);
  // The bounds are loose on purpose: they separate getting up the ramp from being held at its
  // foot, not exact heights.
  if (GetParam().climbs) {
    EXPECT_GT(p.y, 1.3f);
    EXPECT_GT(p.x, 4.0f);
  } else {
    EXPECT_LT(p.y, 1.2f);
    EXPECT_LT(p.x, 4.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Physics, CharacterSlope,
                         ::testing::Values(SlopeCase{20.0f, true}, SlopeCase{35.0f, true},
                                           SlopeCase{60.0f, false}, SlopeCase{75.0f, false}));

TEST(CharacterMove, StaleAndDisabledCharactersDoNothing) {
  PhysicsWorld world;
  addFloor(world, kFloor);
  const CharacterId player = addPlayer(world, kPlayer);
  world.setEnabled(player, false);
  EXPECT_TRUE(world.move(player, {1, 0, 0}).hits().empty());
  EXPECT_NEAR(world.position(player).x, 0.0f, 1e-6f);
  world.removeCharacter(player);
  world.move(player, {1, 0, 0});
  // The character stood at about y = 1, so an exact zero shows that a removed id yields a default
  // and not its last position.
  EXPECT_EQ(world.position(player), glm::vec3(0.0f));
  EXPECT_FALSE(world.grounded(player));
}

}  // namespace
}  // namespace qv::character_test
