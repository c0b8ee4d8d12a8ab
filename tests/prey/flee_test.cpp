/*
 * Tests flight from the bare formula up to creatures in a scene. flightPoint() is checked on plain
 * vectors first; the scene tests then raise a fright flag, run frames and read the agent's
 * destination. With no navmesh the creatures stay where they stand, so the expected points depend
 * only on where the player, or the chosen character, is moved.
 */
#include "creatures/flee.h"

#include "prey/prey_scene.h"
#include "support/allocation_counter.h"

namespace qv::test {
namespace {

struct FlightCase {
  glm::vec3 self, player, expected;
};

TEST(FlightPoint, MirrorsThePlayerThroughTheCreature) {
  const FlightCase cases[] = {
      {{0, 0, 0}, {3, 0, 4}, {-3, 0, -4}},
      {{10, 2, -5}, {10, 2, 0}, {10, 2, -10}},
      {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}},  // the player on the creature: it stays put
      {{-2, 1, 3}, {4, 0, -1}, {-8, 2, 7}},
  };
  // The result is twice the creature's position minus the player's, on each axis. In the last row
  // that gives -4 - 4 = -8, 2 - 0 = 2 and 6 + 1 = 7.
  for (const FlightCase& c : cases) {
    EXPECT_EQ(flightPoint(c.self, c.player), c.expected);
  }
}

using Flight = PreyScene;

TEST_F(Flight, ADestinationIsSetEveryFrameWhileFrightenedAndNoneAfter) {
  SceneObject& goat = creature("GoatCollision", {0.0f, 0.0f, 10.0f});
  begin();
  player_->isRunFast[0] = true;
  // The player follows; the point recedes with it each frame, not only when the flag changes.
  for (int i = 0; i < 5; ++i) {
    const float z = static_cast<float>(i);
    movePlayer({1.0f, 0.0f, z});
    frame();
    EXPECT_EQ(destination(goat), glm::vec3(-1.0f, 0.0f, 20.0f - z)) << "frame " << i;
  }
  player_->isRunFast[0] = false;
  // The last fleeing frame had the player at z = 4, giving 20 - 4 = 16. A goat still fleeing from
  // this new place would aim for (0, 0, 11).
  movePlayer({0.0f, 0.0f, 9.0f});
  frame();
  frame();
  EXPECT_EQ(destination(goat), glm::vec3(-1.0f, 0.0f, 16.0f)) << "the last point holds";
}

TEST_F(Flight, CreaturesOnOneFlagStartAndStopTogether) {
  SceneObject& goat = creature("GoatCollision", {0.0f, 0.0f, 5.0f});
  SceneObject& male = creature("Civilian_Male", {5.0f, 0.0f, 0.0f});
  SceneObject& sheep = creature("SheepCollision", {-5.0f, 0.0f, 0.0f});  // watches isRunFast2
  begin();
  frame();
  EXPECT_EQ(destination(goat), glm::vec3(0.0f, 0.0f, 5.0f));
  EXPECT_EQ(destination(male), glm::vec3(5.0f, 0.0f, 0.0f));

  player_->isRunFast[0] = true;
  frame();
  EXPECT_EQ(destination(goat), glm::vec3(0.0f, 0.0f, 10.0f));
  EXPECT_EQ(destination(male), glm::vec3(10.0f, 0.0f, 0.0f));
  EXPECT_EQ(destination(sheep), glm::vec3(-5.0f, 0.0f, 0.0f));

  player_->isRunFast[0] = false;
  // Moves the player so that a creature still fleeing would show it: the goat would aim for z = 9
  // instead of 10.
  movePlayer({0.0f, 0.0f, 1.0f});
  frame();
  EXPECT_EQ(destination(goat), glm::vec3(0.0f, 0.0f, 10.0f));
  EXPECT_EQ(destination(male), glm::vec3(10.0f, 0.0f, 0.0f));
}

TEST_F(Flight, FleeingFramesAllocateNothing) {
  creature("GoatCollision", {0.0f, 0.0f, 5.0f});
  creature("Civilian_Male", {5.0f, 0.0f, 0.0f});
  begin();
  player_->isRunFast[0] = true;
  // One fleeing frame runs before counting, so allocations made on first use are left out.
  frame();
  AllocationCounter counter;
  for (int i = 0; i < 60; ++i) {
    movePlayer({0.0f, 0.0f, static_cast<float>(i) * 0.1f});
    frame();
  }
  EXPECT_EQ(counter.count(), 0u);
}

TEST_F(Flight, FleesFromTheChosenCharacter) {
  SceneObject& other = scene_->createObject("Animal1");
  other.transform().setPosition({0.0f, 0.0f, -4.0f});
  SceneObject& pig = creature("PigCollision", {0.0f, 0.0f, 0.0f});
  pig.getComponent<GrazingAnimal>()->Player.push_back(&other);
  // The count is used as an index into the creature's Player list: creature() put the player at 0,
  // and the object added above is at 1.
  InAppurchaseGlobals::count = 1;
  begin();
  movePlayer({4.0f, 0.0f, 0.0f});
  player_->isRunFast[0] = true;
  frame();
  // Mirrored from the other character at z = -4; fleeing the player at x = 4 would give (-4, 0,
  // 0).
  EXPECT_EQ(destination(pig), glm::vec3(0.0f, 0.0f, 4.0f));

  InAppurchaseGlobals::count = 2;  // no such character: nothing to flee from
  // Were this character still the one fled from, the destination would change to (0, 0, -1).
  other.transform().setPosition({0.0f, 0.0f, 1.0f});
  frame();
  EXPECT_EQ(destination(pig), glm::vec3(0.0f, 0.0f, 4.0f));
  // The count is static and outlives the test, so it goes back to 0.
  InAppurchaseGlobals::count = 0;
}

}  // namespace
}  // namespace qv::test
