/*
 * Measures how far and how fast the animal moves under the two movement components, one driving a
 * rigid body and the other a controller. Tests start a scene, hold the stick, run a set number of
 * frames of fixed length and compare positions, velocities and mesh headings with worked values.
 * Those that try several setups call TearDown() and SetUp() between rounds to get a fresh game.
 */
#include <cmath>
#include <glm/geometric.hpp>

#include "movement_scene.h"
#include "platform/scene_physics/rigidbody.h"

namespace qv::test {
namespace {

// Drops the height, so that falling or settling does not enter a comparison of ground movement.
glm::vec2 flat(const glm::vec3& v) {
  return {v.x, v.z};
}

// Whole physics steps per frame, so both runs simulate the same steps.
struct FrameRate {
  // Frames times dt_s is one second in each case: 50 × 0.02, 25 × 0.04 and 10 × 0.1. With physics
  // steps of 0.02 that is 1, 2 or 5 steps per frame.
  int frames;
  float dt_s;
};

TEST_F(MovementGame, TheBodyCoversTenUnitsASecondWhateverTheFrameRate) {
  for (const FrameRate rate : {FrameRate{50, 0.02f}, FrameRate{25, 0.04f}, FrameRate{10, 0.1f}}) {
    SCOPED_TRACE(rate.dt_s);
    startIn("Movement1Level", 3);
    const glm::vec3 from = animal().position();
    stick(1.0f, 0.0f);
    run(rate.frames, rate.dt_s);
    EXPECT_NEAR(animal().position().x - from.x, 10.0f, 1e-3f);
    EXPECT_NEAR(animal().position().z - from.z, 0.0f, 1e-4f);
    TearDown();
    // Ends each round with a fixture that is set up, since googletest calls TearDown() once more
    // after the test body.
    SetUp();
  }
}

TEST_F(MovementGame, EveryAnimalRunsAtTheSameSpeedOnTheBody) {
  // These animals have different moveSpeed values, from 0.2 to 9.0 in this scene, yet the body
  // must run at 10 for all of them.
  for (int32_t animal_index : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(animal_index);
    startIn("Movement1Level", animal_index);
    stick(0.0f, -1.0f);
    run(2, 0.02f);
    EXPECT_FLOAT_EQ(at<Rigidbody>("Animal").velocity().z, -10.0f);
    EXPECT_FLOAT_EQ(at<PlayerMovement1>("Mover").v_movement.z, -10.0f);
    TearDown();
    SetUp();
  }
}

TEST_F(MovementGame, ReleasingTheStickStopsAtOnceButAFallKeepsFalling) {
  startIn("Movement1Level");
  animal().setPosition({0.0f, 5.0f, 0.0f});
  stick(0.7f, 0.7f);
  run(5, 0.02f);
  stick(0.0f, 0.0f);
  const glm::vec3 released = animal().position();
  run(1, 0.02f);
  const glm::vec3 v = at<PlayerMovement1>("Mover").v_movement;
  // Exact zero is required, as the sideways speed must be dropped in one step and not fade out,
  // while the downward speed is kept.
  EXPECT_EQ(flat(v), glm::vec2(0.0f));
  EXPECT_LT(v.y, 0.0f);
  EXPECT_LT(animal().position().y, released.y);
  EXPECT_FLOAT_EQ(animal().position().x, released.x);
}

TEST_F(MovementGame, ACentredStickLeavesTheAnimalWhereItStands) {
  for (const char* level : {"Movement1Level", "MovementLevel"}) {
    SCOPED_TRACE(level);
    startIn(level);
    const glm::vec3 from = animal().position();
    const glm::quat heading = mesh().rotation();
    run(60, 1.0f / 60.0f);
    // Compared without tolerance: even a tiny drift over the 60 frames would fail.
    EXPECT_EQ(flat(animal().position()), flat(from));
    EXPECT_EQ(mesh().rotation(), heading);
    EXPECT_TRUE(animator().getBool("isIdle"));
    TearDown();
    SetUp();
  }
}

TEST_F(MovementGame, TheMeshFacesTheTravelAndKeepsItsHeadingOnOneAxis) {
  for (const char* level : {"Movement1Level", "MovementLevel"}) {
    SCOPED_TRACE(level);
    startIn(level);
    stick(-0.5f, 0.5f);
    run(3, 0.02f);
    const glm::vec3 diagonal = glm::normalize(glm::vec3(-1.0f, 0.0f, 1.0f));
    // Both vectors have length 1, so a dot product of 1 means that they point the same way.
    EXPECT_NEAR(glm::dot(mesh().forward(), diagonal), 1.0f, 1e-5f);

    stick(1.0f, 0.0f);  // straight along x: it moves there, but the mesh keeps looking diagonally
    const float x = animal().position().x;
    run(3, 0.02f);
    EXPECT_GT(animal().position().x, x);
    EXPECT_NEAR(glm::dot(mesh().forward(), diagonal), 1.0f, 1e-5f);
    EXPECT_TRUE(animator().getBool("isRun"));
    TearDown();
    SetUp();
  }
}

TEST_F(MovementGame, TheControllerCoversMoveSpeedPerPhysicsStep) {
  startIn("MovementLevel", 2);
  const glm::vec3 from = animal().position();
  stick(0.0f, 1.0f);
  run(10, 0.02f);
  // Animal 2 has a moveSpeed of 0.55, applied per physics step and not per second, so ten steps
  // cover 5.5 units.
  EXPECT_NEAR(animal().position().z - from.z, 10 * 0.55f, 1e-3f);

  // Twice the frame time covers twice the steps, not twice the distance per step.
  const float z = animal().position().z;
  run(5, 0.04f);
  EXPECT_NEAR(animal().position().z - z, 10 * 0.55f, 1e-3f);
}

TEST_F(MovementGame, TheControllerFallsByItsGravityOffTheGround) {
  startIn("MovementLevel");
  animal().setPosition({0.0f, 20.0f, 0.0f});
  // Three steps of 0.02 under a gravity of 0.5 give a vertical speed of -0.03.
  run(3, 0.02f);
  // Each step adds gravity × step to the fall, starting from rest.
  EXPECT_NEAR(at<PlayerMovement>("Mover").v_movement.y, -3 * 0.5f * 0.02f, 1e-6f);
}

struct SpeedCase {
  const char* level;
  int32_t animal;
  float moveSpeed;
};

TEST_F(MovementGame, MoveSpeedComesFromTheChosenAnimal) {
  const SpeedCase cases[] = {
      {"Movement1Level", 0, 0.2f}, {"Movement1Level", 1, 0.4f}, {"Movement1Level", 2, 0.55f},
      {"Movement1Level", 3, 0.7f}, {"Movement1Level", 4, 9.0f}, {"MovementLevel", 0, 0.25f},
      {"MovementLevel", 1, 0.4f},  {"MovementLevel", 2, 0.55f}, {"MovementLevel", 3, 9.0f},
      {"MovementLevel", -1, 9.0f},
  };
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " animal " + std::to_string(c.animal));
    startIn(c.level, c.animal);
    // The cast is unchecked, so the component found on Mover has to be one derived from
    // PlayerMovementBase. Going through the base lets one loop read both kinds of movement.
    const auto& mover = *static_cast<const PlayerMovementBase*>(
        scene().findObject("Mover")->getComponent<Component>());
    EXPECT_FLOAT_EQ(mover.moveSpeed, c.moveSpeed);
    EXPECT_FLOAT_EQ(mover.gravity, 0.5f);
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace qv::test
