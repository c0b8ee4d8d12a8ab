/*
 * Plays one scripted round twice on the small level: the first pass lets the behaviours fill
 * whatever they keep between frames, the second repeats it and must add nothing to the allocation
 * count. Both passes share one lambda, so they use the same distances, stick directions and jumps.
 */
#include "level/game_manager.h"
#include "small_game.h"
#include "support/allocation_counter.h"

namespace qv::test {
namespace {

class SteadyFrames : public SmallGame {};

// A guard through all three modes, the turning mover jumping and a spinning prop touch no heap
// once warmed.
TEST_F(SteadyFrames, SmallBehavioursAllocateNothing) {
  add({{"name", "Guard"},
       {"components",
        {{{"type", "NavMeshAgent"}},
         {{"type", "AICheck"},
          {"fields",
           {{"whatIsGround", 1 << kGroundLayer},
            {"whatIsPlayer", 1 << kPlayerLayer},
            {"walkPointRange", 8.0},
            {"timeBetweenAttacks", 0.5},
            {"sightRange", 10.0},
            {"attackRange", 3.0}}}}}}});
  // Its layer is the one the guard's `whatIsPlayer` mask selects, and being kinematic it is not
  // pushed about by physics.
  add({{"name", "Player2"},
       {"layer", kPlayerLayer},
       {"position", {0.0f, 0.5f, 40.0f}},
       {"components",
        {{{"type", "SphereCollider"}, {"fields", {{"radius", 0.5}}}},
         {{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}}}}});
  add({{"name", "Mover"},
       {"position", {20.0f, 1.05f, 0.0f}},
       {"components",
        {{{"type", "CharacterController"},
          {"fields", {{"center", {0, 0, 0}}, {"radius", 0.5}, {"height", 2}}}},
         {{"type", "CharacterMovement1"}}}}});
  add({{"name", "Prop"}, {"components", {{{"type", "CarRotate"}}}}});
  play();
  at<GameManager>("GameManager").timecheck = false;  // the countdown's text is not ours to measure

  Transform& target = placeOf("Player2");
  auto rounds = [&] {
    // Measured from the origin, 40 lies beyond the sight range of 10, 6 is inside sight but beyond
    // the attack range of 3, and 1.5 is inside both.
    for (const float z : {40.0f, 6.0f, 1.5f}) {
      target.setPosition({0.0f, 0.5f, z});
      stick(1.0f, 0.0f);
      jumpKey(true);
      advance(0.4);
      jumpKey(false);
      stick(0.0f, -1.0f);
      advance(0.4);
    }
  };
  rounds();
  // Made after the warm-up, since it counts from its own construction.
  AllocationCounter allocations;
  rounds();
  EXPECT_EQ(allocations.count(), 0u);
}

}  // namespace
}  // namespace qv::test
