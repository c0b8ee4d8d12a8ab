#include "player/character_movers.h"

#include <glm/geometric.hpp>

#include "platform/scene_physics/scene_physics.h"
#include "small_game.h"

namespace qv::test {
namespace {

// A capsule whose origin is its centre, standing on the ground.
nlohmann::json mover(const std::string& type, nlohmann::json fields = nlohmann::json::object()) {
  return {{"name", "Mover"},
          {"position", {0.0f, 1.05f, 0.0f}},
          {"components",
           {{{"type", "CharacterController"},
             {"fields", {{"center", {0, 0, 0}}, {"radius", 0.5}, {"height", 2}}}},
            {{"type", type}, {"fields", fields}}}}};
}

class MoversTest : public SmallGame {
 protected:
  CharacterMovement1& turner() { return at<CharacterMovement1>("Mover"); }
  CharacterMovement& walker() { return at<CharacterMovement>("Mover"); }
  Transform& body() { return placeOf("Mover"); }
  float worldGravity() { return services().physics->gravity().y; }
};

struct HeadingCase {
  float h, v;
  float dr;           // the heading asked for, degrees
  glm::vec3 forward;  // where the object faces once it has turned
};

TEST_F(MoversTest, TheStickPicksTheHeadingAndForwardOrBackOverridesSideways) {
  const HeadingCase cases[] = {
      {1.0f, 0.0f, 900.0f, {0, 0, -1}},  // full sideways: 900 degrees, which is 180
      {-1.0f, 0.0f, -900.0f, {0, 0, -1}}, {0.5f, 0.0f, 450.0f, {1, 0, 0}},
      {1.0f, 1.0f, 0.0f, {0, 0, 1}},      {1.0f, -1.0f, 180.0f, {0, 0, -1}},
      {0.0f, -0.3f, 180.0f, {0, 0, -1}},
  };
  for (const HeadingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "stick " << c.h << ", " << c.v);
    add(mover("CharacterMovement1"));
    play();
    stick(c.h, c.v);
    run(60);  // a second at 360 degrees a second turns any way round
    EXPECT_FLOAT_EQ(turner().dr, c.dr);
    EXPECT_NEAR(glm::distance(body().forward(), c.forward), 0.0f, 1e-4f);
    TearDown();
    SetUp();
  }
}

TEST_F(MoversTest, TurningIsLimitedToTheRotationRate) {
  add(mover("CharacterMovement1", {{"rotation", 90.0f}}));
  play();
  stick(0.0f, -1.0f);
  run(30, 0.02f);  // 0.6 s: 54 of the 180 degrees
  const float turned_deg = glm::degrees(std::acos(glm::dot(body().forward(), {0, 0, 1})));
  EXPECT_NEAR(turned_deg, 54.0f, 0.05f);
}

TEST_F(MoversTest, JumpsOnlyFromTheGroundOnThePressFrameAndFallsAtThreeTimesGravity) {
  add(mover("CharacterMovement1"));
  play();
  run(5);
  ASSERT_EQ(turner().gravity, 0.0f) << "standing on the ground";

  jumpKey(true);
  run(1);
  EXPECT_EQ(turner().gravity, 7.0f);
  run(1);  // held, not pressed: airborne, falling
  const float dt_s = kDt_s;
  EXPECT_FLOAT_EQ(turner().gravity, 7.0f + worldGravity() * 3.0f * dt_s);
  const float rising = turner().gravity;

  jumpKey(false);
  run(1);
  jumpKey(true);  // a press in the air does nothing
  run(1);
  EXPECT_FLOAT_EQ(turner().gravity, rising + 2.0f * worldGravity() * 3.0f * dt_s);
  EXPECT_GT(body().position().y, 1.1f);

  jumpKey(false);
  run(120);
  EXPECT_EQ(turner().gravity, 0.0f) << "landed";
  EXPECT_NEAR(body().position().y, 1.05f, 0.1f);
}

TEST_F(MoversTest, TheJumpHeightMoverLeapsFromTheGroundAndFacesItsTravel) {
  add(mover("CharacterMovement"));
  play();
  run(10);
  ASSERT_TRUE(walker().groundedPlayer);
  stick(-1.0f, 0.0f);
  jumpKey(true);
  run(1);
  // The take-off speed for one unit under 9.81, less the frame's gravity.
  EXPECT_NEAR(walker().playerVelocity.y, std::sqrt(3.0f * 9.81f) - 9.81f * kDt_s, 1e-4f);
  EXPECT_NEAR(glm::distance(body().forward(), {-1, 0, 0}), 0.0f, 1e-4f);
  jumpKey(false);
  run(1);
  jumpKey(true);
  run(1);
  EXPECT_LT(walker().playerVelocity.y, std::sqrt(3.0f * 9.81f) - 9.81f * kDt_s)
      << "a press in the air adds nothing";
  EXPECT_LT(body().position().x, -0.05f);
}

}  // namespace
}  // namespace qv::test
