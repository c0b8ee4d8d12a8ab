/*
 * Runs the same fight twice, a crocodile and three hyenas against the player, and requires the
 * second run to allocate nothing.
 */
#include "fighting/fight_game.h"
#include "support/allocation_counter.h"

namespace qv::test {
namespace {

class SteadyFrames : public FightGame {};

// Chasing, checks, contacts and the crocodile's line, once warmed, touch no heap.
TEST_F(SteadyFrames, AFightAllocatesNothing) {
  add(fighter("CrocodileCollision1", "Croc", 0.0f, 20.0f));
  add(fighter("HyenaCollision", "HyenaCollision", 5.0f, 20.0f));
  add(fighter("HyenaCollision1", "HyenaCollision1", 6.0f, 20.0f));
  add(fighter("HyenaCollision2", "HyenaCollision2", 7.0f, 20.0f));
  play();
  game().timecheck = false;  // the countdown's text is not ours to measure
  placePlayer(0.0f, 10.0f);
  SceneObject& playerObject = *scene().findObject("Animal");
  SceneObject* biters[] = {scene().findObject("World/Croc"),
                           scene().findObject("World/HyenaCollision1")};
  // Four rounds of half a second with two contacts each: 2 seconds and 8 contacts per call.
  auto fight = [&] {
    for (int round = 0; round < 4; ++round) {
      advance(0.5);
      for (SceneObject* b : biters) {
        scene().dispatchContact(Callback::CollisionEnter, *b, playerObject);
      }
    }
  };
  ::testing::internal::CaptureStdout();
  // Left uncounted, so that whatever is allocated on first use is already in place.
  fight();
  AllocationCounter allocations;
  fight();
  // Read before the captured output is fetched, because that builds a string and may allocate.
  const size_t count = allocations.count();
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(count, 0u);
}

}  // namespace
}  // namespace qv::test
