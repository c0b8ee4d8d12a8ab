/*
 * Checks which contact events a physics world reports as bodies and characters meet triggers and
 * solids. Events are read after each step, and the tests expect one on entering, one on leaving
 * and none while a contact is merely held. A character's own moves change its position at once,
 * but their contacts show up only with the next step. Most scenes place objects so that the moment
 * of contact can be worked out from their sizes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_scene.h"

namespace qv::contacts_test {
namespace {

using namespace physics_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr UserId kFloor = 1, kZone = 2, kBall = 3, kPost = 4, kCreature = 5, kPlayer = 6;

// Builds an expected event. The trigger's id goes first and the visitor's second, as the world
// reports them.
ContactEvent enter(UserId a, UserId b) {
  return {ContactKind::TriggerEnter, a, b};
}
ContactEvent exit(UserId a, UserId b) {
  return {ContactKind::TriggerExit, a, b};
}
ContactEvent collide(UserId a, UserId b) {
  return {ContactKind::CollisionEnter, a, b};
}

TEST(TriggerContacts, FallingBallEntersAndLeavesInTheStepsGeometrySays) {
  PhysicsWorld world;
  addFloor(world, kFloor);
  world.createBody(triggerDesc(kZone, {0, 5, 0}, {2, 0.5f, 2}));  // y from 4.5 to 5.5
  const BodyId ball = world.createBody(sphereDesc(kBall, {0, 8, 0}, 0.5f));

  int enterStep = -1, exitStep = -1, expectedEnter = -1, expectedExit = -1, floorHits = 0;
  for (int step = 0; step < 150; ++step) {
    world.step(kStep_s);
    const float y = world.position(ball).y;
    // The ball spans 0.5 either side of its centre, so it touches the zone while y is between 4
    // and 6. The zone is wide enough for height alone to decide.
    const bool inside = y - 0.5f <= 5.5f && y + 0.5f >= 4.5f;
    // The -1 marks "not yet", so only the first step inside is recorded. An exit is expected only
    // after that, or the fall towards the zone would count as one.
    if (inside && expectedEnter < 0) expectedEnter = step;
    if (!inside && expectedEnter >= 0 && expectedExit < 0) expectedExit = step;
    for (const ContactEvent& e : world.contactEvents()) {
      if (e == enter(kZone, kBall)) {
        EXPECT_EQ(enterStep, -1) << "entered twice";
        enterStep = step;
      } else if (e == exit(kZone, kBall)) {
        EXPECT_EQ(exitStep, -1) << "left twice";
        exitStep = step;
      } else if (e == collide(kFloor, kBall)) {
        // Counted over all 150 steps, so a ball at rest on the floor must not be reported again.
        ++floorHits;
      } else {
        ADD_FAILURE() << ::testing::PrintToString(e);
      }
    }
  }
  // Without this check, a ball that never met the zone would leave all four steps at -1 and the
  // comparisons would pass.
  ASSERT_GE(expectedExit, 0);
  EXPECT_EQ(enterStep, expectedEnter);
  EXPECT_EQ(exitStep, expectedExit);
  EXPECT_EQ(floorHits, 1);
  EXPECT_NEAR(world.position(ball).y, 0.5f, 0.05f) << "the trigger must not hold the ball up";
}

TEST(TriggerContacts, MovingTriggerMeetsOnlyWhatItCrosses) {
  PhysicsWorld world;
  addFloor(world, kFloor);
  world.createBody(boxDesc(kPost, {6, 2, 0}, {0.5f, 2, 0.5f}));
  world.createBody(
      triggerDesc(kZone + 10, {0, 2, 3}, {1, 1, 1}));  // another trigger, never reported
  // A kinematic zone gliding at head height: clear of the floor, through the post and the other
  // trigger's column never.
  const BodyId zone =
      world.createBody(triggerDesc(kZone, {0, 2, 0}, {1, 1, 1}, BodyKind::Kinematic));

  std::vector<ContactEvent> events;
  for (int step = 1; step <= 120; ++step) {
    // The zone reaches 1 ahead of its centre and the post covers x from 5.5 to 6.5, so they meet
    // between x = 4.5 and x = 7.5, about steps 45 to 75. At step 30 the zone's front is only at x
    // = 4.
    world.setKinematicTarget(zone, {step * 0.1f, 2, 0}, glm::quat(1, 0, 0, 0));
    world.step(kStep_s);
    for (const ContactEvent& e : world.contactEvents()) events.push_back(e);
    if (step == 30) {
      EXPECT_THAT(events, IsEmpty()) << "nothing is crossed before the post";
    }
  }
  EXPECT_THAT(events, ElementsAre(enter(kZone, kPost), exit(kZone, kPost)));
}

// Selects which side of an overlapping pair is switched off.
struct DisableCase {
  const char* name;
  bool disableTrigger;  // else the body inside it
};

class DisabledContact : public ::testing::TestWithParam<DisableCase> {};

TEST_P(DisabledContact, EndsWithOneExitAndComesBackWithOneEnter) {
  PhysicsWorld world;
  const BodyId zone = world.createBody(triggerDesc(kZone, {0, 0, 0}, {2, 2, 2}));
  const BodyId creature =
      world.createBody(boxDesc(kCreature, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Kinematic));
  const BodyId toggled = GetParam().disableTrigger ? zone : creature;

  // Three steps with one event: the bodies overlap from the start, which counts as an entry, and
  // the lasting overlap adds nothing.
  EXPECT_THAT(run(world, 3), ElementsAre(enter(kZone, kCreature)));
  // Neither body moves, so the exit and the later entry can come only from the switch.
  world.setEnabled(toggled, false);
  EXPECT_FALSE(world.enabled(toggled));
  EXPECT_THAT(run(world, 3), ElementsAre(exit(kZone, kCreature)));
  world.setEnabled(toggled, true);
  EXPECT_THAT(run(world, 3), ElementsAre(enter(kZone, kCreature)));
}

INSTANTIATE_TEST_SUITE_P(Physics, DisabledContact,
                         ::testing::Values(DisableCase{"Body", false},
                                           DisableCase{"Trigger", true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(TriggerContacts, RemovedBodyEndsSilentlyAndItsSlotInheritsNothing) {
  PhysicsWorld world;
  world.createBody(triggerDesc(kZone, {0, 0, 0}, {2, 2, 2}));
  const BodyId creature =
      world.createBody(boxDesc(kCreature, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Kinematic));
  run(world, 2);
  // Unlike disabling, removal gives no exit event.
  world.removeBody(creature);
  const BodyId outside =
      world.createBody(boxDesc(kBall, {10, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Kinematic));
  // The new body must take over the old index, or the rest would not show whether old contacts and
  // old ids are kept apart from it.
  ASSERT_EQ(outside.index, creature.index) << "the fixture means to reuse the slot";
  EXPECT_THAT(run(world, 2), IsEmpty());

  // If the id were matched by index alone, this would move the new body into the zone and an entry
  // would follow.
  world.setPosition(creature, {0, 0, 0});  // stale id: ignored
  EXPECT_THAT(run(world, 2), IsEmpty());
  world.setPosition(outside, {0, 0, 0});
  EXPECT_THAT(run(world, 2), ElementsAre(enter(kZone, kBall)));
}

TEST(TriggerContacts, CharacterMovesInAndOutAndTheStepReportsIt) {
  PhysicsWorld world;
  addFloor(world, kFloor);
  world.createBody(triggerDesc(kZone, {3, 1, 0}, {1, 1, 1}));  // x from 2 to 4
  const CharacterId player = addPlayer(world, kPlayer);

  // Twenty moves of 0.1 bring the centre to x = 2, the zone's near face, so the character is
  // already half a width inside.
  for (int i = 0; i < 20; ++i) {
    const CharacterMove m = world.move(player, {0.1f, 0, 0});
    EXPECT_THAT(m.hits(), ::testing::Not(::testing::Contains(kZone))) << "triggers do not block";
  }
  EXPECT_NEAR(world.position(player).x, 2.0f, 1e-3f);
  EXPECT_THAT(eventsOf(world), IsEmpty()) << "contacts wait for the step";
  EXPECT_THAT(run(world, 2), ElementsAre(enter(kZone, kPlayer)));
  // One move of 5 carries the character to x = 7, past the far face at 4, and the zone does not
  // stop it.
  world.move(player, {5, 0, 0});
  EXPECT_THAT(run(world, 2), ElementsAre(exit(kZone, kPlayer)));
}

TEST(SolidContacts, KinematicBodyWalkingIntoCharacterCollidesOnce) {
  PhysicsWorld world;
  addFloor(world, kFloor);
  // The box spans y from 0.5 to 1.5, so it clears the floor. It stops at x = -0.9 with its face at
  // -0.4, which is 0.1 into the character's starting place.
  const BodyId creature =
      world.createBody(boxDesc(kCreature, {-4, 1, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Kinematic));
  const CharacterId player = addPlayer(world, kPlayer);

  std::vector<ContactEvent> events;
  for (int step = 1; step <= 60; ++step) {
    // Keeps leaning on the player; the player's own moves push it back out each step.
    world.setKinematicTarget(creature, {std::min(-4 + step * 0.1f, -0.9f), 1, 0},
                             glm::quat(1, 0, 0, 0));
    world.step(kStep_s);
    for (const ContactEvent& e : world.contactEvents()) events.push_back(e);
    world.move(player, {0, -0.01f, 0});
  }
  EXPECT_THAT(events, ElementsAre(collide(kCreature, kPlayer)))
      << "kinematic bodies never collide with static ones, and a held contact does not repeat";
  EXPECT_GT(world.position(player).x, 0.09f) << "the player is pushed out of the creature";
}

}  // namespace
}  // namespace qv::contacts_test
