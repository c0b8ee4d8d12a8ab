/*
 * Runs rigid bodies through whole frames and checks where they end up. Each test builds its scene
 * in a load callback, keeps raw pointers to the objects the scene owns, advances by fixed 0.02 s
 * frames and then reads transforms or the shared contact log. Distances and frame counts are
 * chosen together, so changing one means working out the other again.
 */
#include <gtest/gtest.h>

#include "platform/scene_physics/rigidbody.h"
#include "platform/scene_physics/scene_harness.h"

namespace qv::test {
namespace {

struct FallCase {
  const char* name;
  bool isKinematic;
  bool freezeAll;
  bool falls;
};

class BoxAboveGround : public ::testing::TestWithParam<FallCase> {};

// Dynamic bodies fall and write their pose back; frozen and kinematic ones stay where they are.
TEST_P(BoxAboveGround, FallsOnlyWhenFreeToMove) {
  SceneHarness h;
  SceneObject* crate = nullptr;
  h.load([&](Scene& s) {
    addGround(s);
    crate = &addBox(s, "Crate", {0, 5, 0}, {1, 1, 1});
    auto& rb = s.addComponent<Rigidbody>(*crate);
    rb.isKinematic = GetParam().isKinematic;
  });
  if (GetParam().freezeAll) crate->getComponent<Rigidbody>()->setFreezeAll();
  // 2 s of simulated time for a drop of 4.5 units: the ground's top is at y = 0, so the centre of
  // a unit box comes to rest at 0.5.
  h.frames(100);

  const float y = crate->transform().position().y;
  if (GetParam().falls) {
    EXPECT_NEAR(y, 0.5f, 0.05f) << "rests on the ground";
  } else {
    EXPECT_FLOAT_EQ(y, 5.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(SceneBodies, BoxAboveGround,
                         ::testing::Values(FallCase{"Dynamic", false, false, true},
                                           FallCase{"Frozen", false, true, false},
                                           FallCase{"Kinematic", true, false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(SceneBodies, KinematicBodyFollowsItsTransformIntoAResting) {
  SceneHarness h;
  SceneObject* pusher = nullptr;
  SceneObject* ball = nullptr;
  h.load([&](Scene& s) {
    addGround(s);
    pusher = &addBox(s, "Pusher", {-3, 0.5f, 0}, {1, 1, 1});
    s.addComponent<Rigidbody>(*pusher).isKinematic = true;
    s.addComponent<ContactLog>(*pusher);
    ball = &addBox(s, "Ball", {0, 0.5f, 0}, {1, 1, 1});
    s.addComponent<Rigidbody>(*ball);
    s.addComponent<ContactLog>(*ball);
  });
  h.frames(5);
  // ContactLog skips the ground only for controller hits, so collisions with it while the boxes
  // settle are logged; dropping them leaves just the push.
  contacts().clear();
  for (int i = 0; i < 50; ++i) {
    // The boxes touch once the pusher's centre reaches -1, at i = 40. The last position is -0.55,
    // which puts its right face at -0.05 and so the ball's centre near 0.45, past the 0.3 checked
    // below.
    pusher->transform().setPosition({-3 + 0.05f * i, 0.5f, 0});
    h.frames(1);
  }
  EXPECT_EQ(contacts(), (std::vector<std::string>{"Pusher:collide:Ball", "Ball:collide:Pusher"}));
  EXPECT_GT(ball->transform().position().x, 0.3f) << "pushed along";
}

// A Rigidbody beside a CharacterController steers it by velocity, with gravity while airborne.
TEST(SceneBodies, VelocityDrivesTheControllerOfItsObject) {
  SceneHarness h;
  SceneObject* player = nullptr;
  h.load([&](Scene& s) {
    addGround(s);
    player = &addPlayer(s, {0, 2, 0});
    s.addComponent<Rigidbody>(*player);
  });
  auto* rb = player->getComponent<Rigidbody>();
  ASSERT_TRUE(rb->drivesCharacter());
  h.frames(50);
  EXPECT_NEAR(player->transform().position().y, 0.0f, 0.05f) << "fell to the ground";
  EXPECT_TRUE(player->getComponent<CharacterController>()->isGrounded());

  // Passing back the current y leaves the vertical motion as it was and changes only the sideways
  // speed. 10 units per second over 50 frames of 0.02 s gives the 10 units expected.
  rb->setVelocity({10, rb->velocity().y, 0});
  h.frames(50);
  EXPECT_NEAR(player->transform().position().x, 10.0f, 0.05f);
  EXPECT_NEAR(player->transform().position().y, 0.0f, 0.05f);
}

}  // namespace
}  // namespace qv::test
