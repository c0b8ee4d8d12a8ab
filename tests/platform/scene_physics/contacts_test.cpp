/*
 * Checks which contact callbacks reach which object, and in what order, as players enter, leave,
 * hit or teleport into things. Components write text lines to the log shared through contacts(),
 * and the tests compare that log after a set number of frames. A test that cares about a later
 * phase clears the log first, since entries pile up for as long as its harness lives.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene_physics/scene_harness.h"
#include "platform/scene_physics/teleport.h"

namespace qv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Zones get a layer number of their own, so that a query with the mask 1u << kZoneLayer asks for
// the zone alone.
constexpr int kZoneLayer = 2;

// Ground, a trigger zone spanning x 4..6, and a player walking +X by `step` each physics step.
struct ZoneScene {
  SceneObject* zone = nullptr;
  SceneObject* player = nullptr;

  // Meant to run inside SceneHarness::load. The pointers it fills belong to the scene and are good
  // only while their objects live.
  void build(Scene& s, glm::vec3 start, glm::vec3 step) {
    addGround(s);
    zone = &addBox(s, "Zone", {5, 1, 0}, {2, 2, 2}, kZoneLayer, true);
    s.addComponent<ContactLog>(*zone);
    player = &addPlayer(s, start);
    // A zero step still makes Walker call move() on every physics step, so a standing player keeps
    // being processed by its controller.
    s.addComponent<Walker>(*player).step = step;
  }
};

TEST(TriggerContacts, WalkingThroughAZoneEntersAndLeavesOnceOnBothObjects) {
  SceneHarness h;
  ZoneScene z;
  h.load([&](Scene& s) { z.build(s, {0, 0, 0}, {0.1f, 0, 0}); });
  h.frames(100);  // 10 units: in at about x = 3.5, out at about x = 6.5

  // ElementsAre fixes both count and order: one enter and one exit for each object, with the zone
  // told before the player.
  EXPECT_THAT(contacts(), ElementsAre("Zone:enter:Player", "Player:enter:Zone", "Zone:exit:Player",
                                      "Player:exit:Zone"));
  EXPECT_NEAR(z.player->transform().position().x, 10.0f, 1e-3f) << "triggers never block";
}

struct LeaveCase {
  const char* name;
  bool destroy;
  std::vector<std::string> expected;
};

class ZoneGoesAway : public ::testing::TestWithParam<LeaveCase> {};

// A zone deactivated under the player ends the contact with an exit the player hears (the zone
// itself is inactive and hears nothing); a destroyed zone is gone silently, from queries too.
TEST_P(ZoneGoesAway, WhileThePlayerStandsInIt) {
  SceneHarness h;
  ZoneScene z;
  Scene& scene = h.load([&](Scene& s) { z.build(s, {5, 0, 0}, {0, 0, 0}); });
  h.frames(3);
  ASSERT_THAT(contacts(), ElementsAre("Zone:enter:Player", "Player:enter:Zone"));
  // Drops the two enter lines, so the comparison below sees only what leaving causes.
  contacts().clear();
  std::array<SceneObject*, 4> found{};
  // Finding the zone here gives the later count of 0 its meaning: the same query did work before
  // the zone went away.
  ASSERT_EQ(h.physics.overlapSphere({5, 1, 0}, 0.2f, 1u << kZoneLayer, found, true), 1u);

  if (GetParam().destroy) {
    scene.destroy(*z.zone);
  } else {
    z.zone->setActive(false);
  }
  h.frames(5);
  EXPECT_EQ(contacts(), GetParam().expected);
  const std::size_t n = h.physics.overlapSphere({5, 1, 0}, 0.2f, 1u << kZoneLayer, found, true);
  EXPECT_EQ(n, 0u) << "the zone's body no longer takes part";
}

INSTANTIATE_TEST_SUITE_P(SceneContacts, ZoneGoesAway,
                         ::testing::Values(LeaveCase{"Deactivated", false, {"Player:exit:Zone"}},
                                           LeaveCase{"Destroyed", true, {}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(TriggerContacts, ReactivatedZoneEntersAgain) {
  SceneHarness h;
  ZoneScene z;
  h.load([&](Scene& s) { z.build(s, {5, 0, 0}, {0, 0, 0}); });
  h.frames(2);
  z.zone->setActive(false);
  h.frames(2);
  contacts().clear();
  z.zone->setActive(true);
  h.frames(2);
  EXPECT_THAT(contacts(), ElementsAre("Zone:enter:Player", "Player:enter:Zone"));
}

TEST(ControllerHits, WalkingIntoABoxReportsTheBoxToThePlayersOwnComponents) {
  SceneHarness h;
  SceneObject* player = nullptr;
  h.load([&](Scene& s) {
    addGround(s);
    // The wall spans x 2.5 to 3.5. Forty steps of 0.1 would carry the player to x = 4, so it
    // spends about half of them pressed against the near face.
    SceneObject& wall = addBox(s, "Wall", {3, 1, 0}, {1, 2, 4});
    // With a log of its own the wall would add lines starting with "Wall:" if it were told of the
    // hit, and the loop below would fail on them.
    s.addComponent<ContactLog>(wall);
    player = &addPlayer(s, {0, 0, 0});
    s.addComponent<Walker>(*player).step = {0.1f, 0, 0};
  });
  h.frames(40);

  // The loop that follows would pass on an empty log, so the log must first be shown to hold
  // something. Hits can repeat while the player pushes, hence no exact list.
  ASSERT_FALSE(contacts().empty());
  for (const std::string& c : contacts()) EXPECT_EQ(c, "Player:hit:Wall");
  EXPECT_NEAR(player->transform().position().x, 2.0f, 0.05f) << "stopped at the wall's face";
  EXPECT_TRUE(player->getComponent<CharacterController>()->isGrounded());
  EXPECT_GT(groundHits(), 0) << "the ground it walks on is hit too";
}

TEST(Teleport, MovesThePlayerIntoTheTargetAndTheNextStepReportsTheZone) {
  SceneHarness h;
  ZoneScene z;
  Scene& scene = h.load([&](Scene& s) { z.build(s, {-10, 0, 0}, {0, 0, 0}); });
  h.frames(2);
  ASSERT_THAT(contacts(), IsEmpty());

  ASSERT_TRUE(teleportToObject(scene, *z.zone));
  // The player's origin lands on the zone's own position, height included, so it stands at y = 1
  // and not on the ground.
  EXPECT_EQ(z.player->transform().position(), glm::vec3(5, 1, 0));
  EXPECT_THAT(contacts(), IsEmpty()) << "contacts wait for the step";
  h.frames(1);
  EXPECT_THAT(contacts(), ElementsAre("Zone:enter:Player", "Player:enter:Zone"));
}

TEST(Teleport, SceneWithoutAPlayerRefuses) {
  SceneHarness h;
  Scene& scene = h.load([](Scene& s) { addGround(s); });
  // The target does exist, so the refusal comes from the missing player.
  EXPECT_FALSE(teleportToObject(scene, *scene.findByName("Ground")));
}

}  // namespace
}  // namespace qv::test
