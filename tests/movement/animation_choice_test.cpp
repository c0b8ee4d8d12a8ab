/*
 * Checks which animation flags the two movement components raise and clear for a given stick
 * position, contact state and set of held controls. Each table row starts a scene, raises some
 * flags in advance, sets the inputs, runs one frame and compares the flags it lists. Together the
 * rows pin down which input wins when several hold at once, and where the two components differ. A
 * separate test follows a mode across two frames, to see it end.
 */
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "movement_scene.h"

namespace qv::test {
namespace {

// One frame of the real component: inputs in, the mesh's animator flags out.
struct ChoiceCase {
  const char* name;
  const char* level;  // which movement the scene carries
  glm::vec2 stick;
  const char* state;                // what holds, among: water dead attack swim creep walk eat
  // Raising a flag first is what makes an expected false meaningful: without it the flag might
  // simply never have been set.
  std::vector<std::string> before;  // flags raised before the frame
  // Flags not listed here are not compared. A row that needs one left alone lists it as true in
  // both places, as AttackBeatsDeath does with isWalk.
  std::vector<std::pair<std::string, bool>> after;
};

// Compares whole words split at white space, so the order in a row does not matter and an empty
// state answers false to everything.
bool says(const char* words, const std::string& word) {
  std::istringstream in(words);
  std::string w;
  while (in >> w) {
    if (w == word) return true;
  }
  return false;
}

constexpr const char* k1 = "Movement1Level";
constexpr const char* kCc = "MovementLevel";
// Deflected on both axes, unlike kAlongZ, which has x at zero and covers the case of a single
// axis.
constexpr glm::vec2 kPush{0.6f, -0.4f};
constexpr glm::vec2 kRest{0.0f, 0.0f};
constexpr glm::vec2 kAlongZ{0.0f, 1.0f};

// clang-format off
const ChoiceCase kCases[] = {
    // PlayerMovement1, stick deflected, on land.
    {"RunOnLand", k1, kPush, "", {"isIdle", "isWalk", "isSwimTail"},
     {{"isRun", true}, {"isIdle", false}, {"isWalk", false}, {"isSwimTail", false}}},
    {"OneAxisStillRuns", k1, kAlongZ, "", {}, {{"isRun", true}}},
    {"WalkHeldOnLand", k1, kPush, "walk", {"isRun"}, {{"isWalk", true}, {"isRun", false}}},
    {"SwimHeldOnLandIsIgnored", k1, kPush, "swim", {}, {{"isRun", true}, {"isSwimLeg", false}}},
    {"EatWhileDeflectedIsIgnored", k1, kPush, "eat", {}, {{"isRun", true}, {"isEating", false}}},
    {"AttackBeatsDeath", k1, kPush, "dead attack", {"isWalk"},
     {{"isAttack", true}, {"isDeath", false}, {"isWalk", true}}},
    {"DeathWhenNothingHeld", k1, kPush, "dead", {"isRun", "isCreeping"},
     {{"isDeath", true}, {"isRun", false}, {"isCreeping", false}}},
    {"CreepBeatsWalk", k1, kPush, "creep walk", {"isRun"},
     {{"isCreeping", true}, {"isRun", false}, {"isWalk", false}}},
    // Deflected, in water.
    {"EnteringWaterWhileRunning", k1, kPush, "water", {"isRun"},
     {{"isSwimTail", true}, {"isRun", false}}},
    {"WalkHeldInWaterIsIgnored", k1, kPush, "water walk", {},
     {{"isSwimTail", true}, {"isWalk", false}}},
    {"SwimHeldInWater", k1, kPush, "water swim", {"isSwimTail"},
     {{"isSwimLeg", true}, {"isSwimTail", false}}},
    {"AttackInWater", k1, kPush, "water attack swim", {"isSwimTail", "isRun"},
     {{"isSwimAttack", true}, {"isSwimTail", false}, {"isRun", false}, {"isSwimLeg", false}}},
    {"CreepInWater", k1, kPush, "water creep", {"isSwimTail"},
     {{"isCreeping", true}, {"isSwimTail", false}}},
    // At rest, on land and in water.
    {"IdleOnLandKeepsSwimFlags", k1, kRest, "", {"isSwimTail", "isSwimAttack", "isRun"},
     {{"isIdle", true}, {"isRun", false}, {"isSwimTail", true}, {"isSwimAttack", true}}},
    {"EatAtRestOnLand", k1, kRest, "eat", {"isIdle"}, {{"isEating", true}, {"isIdle", false}}},
    {"WalkBeatsEatAtRest", k1, kRest, "walk eat", {}, {{"isWalk", true}, {"isEating", false}}},
    {"AttackAtRestInWater", k1, kRest, "water attack", {"isIdle"},
     {{"isSwimAttack", true}, {"isIdle", false}}},
    {"SwimAtRestInWater", k1, kRest, "water swim", {"isIdle", "isSwimTail"},
     {{"isSwimLeg", true}, {"isIdle", false}, {"isSwimTail", false}}},
    {"IdleInWater", k1, kRest, "water", {"isSwimTail", "isEating", "isWalk"},
     {{"isIdle", true}, {"isSwimTail", false}, {"isEating", false}, {"isWalk", false}}},
    {"DeathAtRestInWater", k1, kRest, "water dead", {"isIdle"},
     {{"isDeath", true}, {"isIdle", false}}},
    // PlayerMovement: one table for every case.
    {"ControllerRun", kCc, kPush, "", {"isIdle"}, {{"isRun", true}, {"isIdle", false}}},
    {"ControllerSwimInWaterWalks", kCc, kPush, "water swim", {"isRun"},
     {{"isWalk", true}, {"isRun", false}}},
    {"ControllerSwimOnLandRuns", kCc, kPush, "swim", {}, {{"isRun", true}, {"isWalk", false}}},
    {"ControllerWalkInWaterRuns", kCc, kPush, "water walk", {},
     {{"isRun", true}, {"isWalk", false}}},
    {"ControllerAttackBeatsWalk", kCc, kRest, "attack walk", {"isWalk"},
     {{"isAttack", true}, {"isWalk", false}}},
    {"ControllerDeathBeatsStick", kCc, kPush, "dead", {"isRun"},
     {{"isDeath", true}, {"isRun", false}}},
    {"ControllerIdleIgnoresCreepAndEat", kCc, kRest, "creep eat", {"isRun"},
     {{"isIdle", true}, {"isRun", false}, {"isCreeping", false}, {"isEating", false}}},
};
// clang-format on

class AnimationChoice : public MovementGame, public ::testing::WithParamInterface<ChoiceCase> {};

// Take CreepBeatsWalk: isRun is raised by hand, "creep walk" sets isCreeping and isWalk on the
// controls and leaves the others false, and the stick goes to (0.6, -0.4). After one frame the
// animator must have isCreeping up, with isRun and isWalk down.
TEST_P(AnimationChoice, SetsTheRowsFlagsAndLeavesTheRest) {
  const ChoiceCase& c = GetParam();
  // Comes first because the animator, contacts and controls set below belong to the scene it
  // starts.
  startIn(c.level);
  for (const std::string& flag : c.before) animator().setBool(flag, true);
  PlayerCollision& p = contacts();
  // Each input is assigned from the row, false included, so no starting value of the scene can
  // influence the choice.
  p.isWaterTrigger = says(c.state, "water");
  p.isDeath = says(c.state, "dead");
  PlayerButton& b = controls();
  b.isAttack = says(c.state, "attack");
  b.isSwimWalk = says(c.state, "swim");
  b.isCreeping = says(c.state, "creep");
  b.isWalk = says(c.state, "walk");
  b.isEating = says(c.state, "eat");
  stick(c.stick.x, c.stick.y);
  frame();
  for (const auto& [flag, value] : c.after) EXPECT_EQ(animator().getBool(flag), value) << flag;
}

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, AnimationChoice, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MovementGame, AModeEndsOnTheFrameAfterItsFlagDrops) {
  startIn("Movement1Level");
  // The stick stays deflected through both frames, so dropping the walk control has to lead to
  // running and not to idling.
  stick(1.0f, 0.0f);
  controls().isWalk = true;
  frame();
  ASSERT_TRUE(animator().getBool("isWalk"));
  controls().isWalk = false;
  frame();
  EXPECT_TRUE(animator().getBool("isRun"));
  EXPECT_FALSE(animator().getBool("isWalk"));
}

}  // namespace
}  // namespace qv::test
