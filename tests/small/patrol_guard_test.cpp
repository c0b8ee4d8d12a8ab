/*
 * Exercises the patrolling guard on the level's navmesh, with a target placed at a chosen
 * distance. The guard's sight and attack spheres pick its mode, which the tests read from the
 * agent's destination and the guard's own flags. The game already updates the guard during play(),
 * so a walk point or an attack may exist before the first run(1). Tests that compare before and
 * after therefore take their "before" values once play() has returned.
 */
#include "creatures/patrol_guard.h"

#include <glm/geometric.hpp>

#include "platform/scene_navigation/nav_mesh_agent.h"
#include "small_game.h"

namespace qv::test {
namespace {

// Drops the height, because a walk point and the agent's destination need to agree only on the
// ground plane.
glm::vec2 flat(const glm::vec3& v) {
  return {v.x, v.z};
}

// A guard at the origin over the level's navmesh, and "Player2" on the player layer.
class GuardTest : public SmallGame {
 protected:
  // Speed 0 keeps the guard at the origin, so the distances in the tests hold while it has a
  // destination. The ground and player fields are bit masks, hence the shift of the layer number.
  void addGuard(float sight, float attack, int32_t groundMask = 1 << kGroundLayer,
                const std::string& name = "Guard") {
    add({{"name", name},
         {"components",
          {{{"type", "NavMeshAgent"}, {"fields", {{"speed", 0.0}}}},
           {{"type", "AICheck"},
            {"fields",
             {{"whatIsGround", groundMask},
              {"whatIsPlayer", 1 << kPlayerLayer},
              {"walkPointRange", 8.0},
              {"timeBetweenAttacks", 1.0},
              {"sightRange", sight},
              {"attackRange", attack}}}}}}});
  }
  // Kinematic, so it stays where it is put and does not fall. Its radius of 0.5 brings its near
  // side closer than z: at 6 the surface begins about 5.5 from the guard.
  void addTarget(float z) {
    add({{"name", "Player2"},
         {"layer", kPlayerLayer},
         {"position", {0.0f, 0.5f, z}},
         {"components",
          {{{"type", "SphereCollider"}, {"fields", {{"radius", 0.5}}}},
           {{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}}}}});
  }

  AICheck& guard(const std::string& name = "Guard") { return at<AICheck>(name); }
  NavMeshAgent& agent() { return at<NavMeshAgent>("Guard"); }
};

enum class Mode { Patrol, Chase, Attack, Still };

struct ModeCase {
  float sight, attack, distance;
  Mode mode;
};

// Chase needs the sight sphere alone and attack needs both. With sight 3 and attack 10, a player
// at 6 is in the attack sphere only, and the guard does nothing.
TEST_F(GuardTest, TheTwoSpheresPickOneModeEachFrame) {
  const ModeCase cases[] = {
      {10.0f, 3.0f, 20.0f, Mode::Patrol},
      {10.0f, 3.0f, 6.0f, Mode::Chase},
      {10.0f, 3.0f, 2.0f, Mode::Attack},
      {3.0f, 10.0f, 6.0f, Mode::Still},  // in the attack sphere only: neither chase nor attack
      {3.0f, 10.0f, 2.0f, Mode::Attack},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "sight " << c.sight << ", attack " << c.attack << ", player at " << c.distance);
    addGuard(c.sight, c.attack);
    addTarget(c.distance);
    play();
    ASSERT_TRUE(agent().onNavMesh());
    // What play() left behind, which the Still case must find untouched.
    const glm::vec3 before = agent().destination();
    const bool patrolled = guard().walkPointSet;
    run(1);
    const AICheck& g = guard();
    const glm::vec2 dest = flat(agent().destination());
    switch (c.mode) {
      case Mode::Patrol:
        EXPECT_NEAR(glm::distance(dest, flat(g.walkPoint)), 0.0f, 0.05f);
        EXPECT_FALSE(g.alreadyAttack);
        break;
      case Mode::Chase:
        EXPECT_NEAR(glm::distance(dest, glm::vec2(0.0f, c.distance)), 0.0f, 0.05f);
        EXPECT_FALSE(g.alreadyAttack);
        break;
      case Mode::Attack:
        // An attacking guard stops by taking its own position, here the origin, as its
        // destination.
        EXPECT_NEAR(glm::length(dest), 0.0f, 0.05f);
        EXPECT_TRUE(g.alreadyAttack);
        break;
      case Mode::Still:
        // Compared exactly, since in this mode nothing may write the destination, not even a value
        // close to it.
        EXPECT_EQ(agent().destination(), before);
        EXPECT_EQ(g.walkPointSet, patrolled);
        EXPECT_FALSE(g.alreadyAttack);
        break;
    }
    TearDown();
    SetUp();
  }
}

TEST_F(GuardTest, TheCoolDownRunsOutEvenAfterThePlayerLeaves) {
  addGuard(10.0f, 3.0f);
  addTarget(2.0f);
  play();
  run(1);
  ASSERT_TRUE(guard().alreadyAttack);
  // Far outside the sight range of 10, so no new attack can set the flag again while the cool-down
  // of 1 second runs.
  placeOf("Player2").setPosition({0.0f, 0.5f, 40.0f});
  // 0.9 s is still inside the cool-down, and the further 0.2 s makes 1.1 s, just past it.
  advance(0.9);
  EXPECT_TRUE(guard().alreadyAttack);
  advance(0.2);
  EXPECT_FALSE(guard().alreadyAttack);
}

TEST_F(GuardTest, AWalkPointWithoutGroundIsDrawnAgainAndTheOldDestinationStays) {
  addGuard(3.0f, 1.0f, 1 << 20);  // no ground on that layer: every draw misses
  addTarget(40.0f);
  play();
  const glm::vec3 destination = agent().destination();
  // A failed draw still writes walkPoint. It leaves walkPointSet false, so the next frame draws
  // again and the agent keeps its destination.
  const glm::vec3 first = guard().walkPoint;
  run(1);
  EXPECT_FALSE(guard().walkPointSet);
  EXPECT_NE(guard().walkPoint, first) << "drawn again";
  EXPECT_EQ(agent().destination(), destination);

  // With the mask back on the ground layer the next draw can succeed, within 8 units of the guard
  // on x and z.
  guard().whatIsGround = 1 << kGroundLayer;
  run(1);
  EXPECT_TRUE(guard().walkPointSet);
  EXPECT_LE(std::abs(guard().walkPoint.x), 8.0f);
  EXPECT_LE(std::abs(guard().walkPoint.z), 8.0f);
  EXPECT_NEAR(glm::distance(flat(agent().destination()), flat(guard().walkPoint)), 0.0f, 0.05f);
}

TEST_F(GuardTest, AReachedWalkPointIsReplacedOnTheNextPatrolStep) {
  addGuard(3.0f, 1.0f);
  addTarget(40.0f);
  play();
  AICheck& g = guard();
  // Half a unit away counts as reached. The first step just clears the flag and keeps the point,
  // and the second draws a new one.
  const glm::vec3 near = placeOf("Guard").position() + glm::vec3(0.5f, 0.0f, 0.0f);
  g.walkPoint = near;
  g.walkPointSet = true;
  run(1);
  EXPECT_FALSE(g.walkPointSet);
  EXPECT_EQ(g.walkPoint, near);
  run(1);
  EXPECT_TRUE(g.walkPointSet);
  EXPECT_NE(g.walkPoint, near);
}

TEST_F(GuardTest, WalkPointsRepeatRunToRunAndDifferGuardToGuard) {
  std::vector<glm::vec3> runs;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The two guards share fields and position and differ in name and in the order they are added,
    // so equal points would mean equal random sequences.
    addGuard(3.0f, 1.0f, 1 << kGroundLayer, "Guard");
    addGuard(3.0f, 1.0f, 1 << kGroundLayer, "OtherGuard");
    addTarget(40.0f);
    play();
    runs.push_back(guard("Guard").walkPoint);
    runs.push_back(guard("OtherGuard").walkPoint);
    TearDown();
    SetUp();
  }
  // Each pass adds Guard and then OtherGuard, so 0 and 2 are the same guard in two runs, while 0
  // and 1 are two guards in one run.
  EXPECT_EQ(runs[0], runs[2]);
  EXPECT_EQ(runs[1], runs[3]);
  EXPECT_NE(runs[0], runs[1]);
}

}  // namespace
}  // namespace qv::test
