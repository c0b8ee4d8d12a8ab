/*
 * Drives animators through small controllers written as JSON and checks which state they end up in
 * and how far it has played. Setters just record values; an update then tries the any-state rules,
 * after them the state's own, takes the first that holds, and advances time last. A state entered
 * during an update therefore already receives that frame's time. Playing a state by name skips the
 * rules and takes effect at once. Normalized time is elapsed time over duration: a one-shot stops
 * at 1, a loop counts on past it.
 */
#include "platform/animation/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "controller_text.h"

namespace qv {
namespace {

using testing::controllerFrom;

constexpr float kFrame_s = 1.0f / 60.0f;

// Three loops driven by bools with a ladder of any-state rules, a trigger-driven one-shot with
// an exit back to Idle, and Death on top.
constexpr std::string_view kLadder = R"({
  "parameters": [
    {"name": "isDeath", "type": "bool"},
    {"name": "isAttack", "type": "bool"},
    {"name": "isRun", "type": "bool"},
    {"name": "isWalk", "type": "bool", "default": true},
    {"name": "hop", "type": "trigger"}
  ],
  "states": [
    {"name": "Idle", "duration_s": 2.0, "loop": true},
    {"name": "Walk", "duration_s": 1.0, "loop": true},
    {"name": "Run", "duration_s": 0.5, "loop": true},
    {"name": "Attack", "duration_s": 0.8, "loop": true},
    {"name": "Hop", "duration_s": 0.5},
    {"name": "Death", "duration_s": 1.5}
  ],
  "default_state": "Idle",
  "transitions": [
    {"from": "*", "to": "Death", "when": ["isDeath"]},
    {"from": "*", "to": "Attack", "when": ["isAttack"]},
    {"from": "*", "to": "Run", "when": ["isRun", "!isAttack"]},
    {"from": "*", "to": "Walk", "when": ["isWalk"]},
    {"from": "Idle", "to": "Hop", "when": ["hop"]},
    {"from": "Walk", "to": "Hop", "when": ["hop"]},
    {"from": "Hop", "to": "Idle", "exit_time": 1.0},
    {"from": "Run", "to": "Idle", "when": ["!isRun"]},
    {"from": "Attack", "to": "Idle", "when": ["!isAttack"]}
  ]
})";

// Tests that share the ladder controller. The framework builds a new fixture for each test, so
// flags, triggers and time never carry over.
class AnimatorTest : public ::testing::Test {
 protected:
  // Copies the name, so the result does not depend on the animator changing state afterwards.
  std::string state() const { return std::string(animator.currentState().name); }

  Animator animator{controllerFrom(kLadder)};
};

// Walk needs isWalk, which defaults to true, yet the animator still begins in Idle: the rules are
// not tried until the first update.
TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultValues) {
  EXPECT_EQ(state(), "Idle");
  EXPECT_TRUE(animator.getBool("isWalk"));
  EXPECT_FALSE(animator.getBool("isRun"));
  animator.update(kFrame_s);
  EXPECT_EQ(state(), "Walk");
}

TEST_F(AnimatorTest, FlagsChangeStateOnlyAtTheNextUpdate) {
  animator.setBool("isWalk", false);
  animator.setBool("isRun", true);
  EXPECT_EQ(state(), "Idle");
  animator.update(kFrame_s);
  EXPECT_EQ(state(), "Run");
  // Run has its own way back to Idle on !isRun, and it too waits for an update.
  animator.setBool("isRun", false);
  EXPECT_EQ(state(), "Run");
  animator.update(kFrame_s);
  EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsConsumed) {
  animator.setBool("isWalk", false);
  animator.setTrigger("hop");
  EXPECT_TRUE(animator.getBool("hop"));
  animator.update(kFrame_s);
  EXPECT_EQ(state(), "Hop");
  EXPECT_FALSE(animator.getBool("hop"));
  // Hop lasts 0.5 s, about 30 frames, and then exits to Idle. The rest of the 60 frames gives a
  // trigger that was still set time to start a second hop.
  for (int frame = 0; frame < 60; ++frame) animator.update(kFrame_s);
  EXPECT_EQ(state(), "Idle") << "the spent trigger must not fire the hop again";
}

// A set trigger stays pending across updates until a transition that lists it is taken. Each
// update takes one transition at most, so getting from Run through Idle to Hop needs two.
TEST_F(AnimatorTest, TriggerWaitsForATransitionThatUsesIt) {
  animator.setBool("isWalk", false);
  animator.setBool("isRun", true);
  animator.update(kFrame_s);
  animator.setTrigger("hop");  // Run has no hop transition
  animator.update(kFrame_s);
  EXPECT_EQ(state(), "Run");
  EXPECT_TRUE(animator.getBool("hop"));
  animator.setBool("isRun", false);
  animator.update(kFrame_s);  // Run -> Idle
  animator.update(kFrame_s);  // Idle -> Hop, using the trigger set two frames ago
  EXPECT_EQ(state(), "Hop");
  EXPECT_FALSE(animator.getBool("hop"));
}

TEST_F(AnimatorTest, ResetTriggerCancelsIt) {
  animator.setBool("isWalk", false);
  animator.setTrigger("hop");
  animator.resetTrigger("hop");
  animator.update(kFrame_s);
  EXPECT_EQ(state(), "Idle");
}

// Flags to set on top of the ladder's defaults, and the state they must lead to. As isWalk
// defaults to true, a case has to switch it off to get rid of the Walk rule.
struct PriorityCase {
  const char* label;
  std::vector<std::pair<const char*, bool>> flags;
  const char* expected;
};

class AnimatorPriorityTest : public ::testing::TestWithParam<PriorityCase> {};

// The any-state rules are tried in file order: Death, Attack, Run, Walk. With isAttack and isRun
// both set, Attack comes first and Run's own !isAttack fails as well.
TEST_P(AnimatorPriorityTest, FirstHoldingTransitionWins) {
  const PriorityCase& c = GetParam();
  Animator animator(controllerFrom(kLadder));
  for (const auto& [name, value] : c.flags) animator.setBool(name, value);
  // A second update must keep the result: a higher rule that leads to the current state holds
  // it there rather than letting a lower rule take over.
  for (int frame = 0; frame < 2; ++frame) {
    animator.update(kFrame_s);
    EXPECT_EQ(animator.currentState().name, c.expected) << "after update " << frame + 1;
  }
}

// WalkAlone sets no flag and still reaches Walk through the default. The labels become test names,
// so they must be unique and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ladder, AnimatorPriorityTest,
    ::testing::Values(PriorityCase{"DeathOverEverything",
                                   {{"isDeath", true}, {"isAttack", true}, {"isRun", true}},
                                   "Death"},
                      PriorityCase{
                          "AttackOverRun", {{"isAttack", true}, {"isRun", true}}, "Attack"},
                      PriorityCase{"RunOverWalk", {{"isRun", true}}, "Run"},
                      PriorityCase{"WalkAlone", {}, "Walk"},
                      PriorityCase{"NothingHoldsStaysIdle", {{"isWalk", false}}, "Idle"}),
    [](const auto& case_info) { return std::string(case_info.param.label); });

// Values for the rule x, !y, go. The go field tells whether the trigger is set, and leaves whether
// A is left for B.
struct ConditionCase {
  bool x;
  bool y;
  bool go;
  bool leaves;
};

class AnimatorConditionTest : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(AnimatorConditionTest, EveryConditionMustHold) {
  const ConditionCase& c = GetParam();
  Animator animator(controllerFrom(R"({
    "parameters": [{"name": "x", "type": "bool"}, {"name": "y", "type": "bool"},
                   {"name": "go", "type": "trigger"}],
    "states": [{"name": "A", "duration_s": 1.0, "loop": true}, {"name": "B", "duration_s": 1.0}],
    "default_state": "A",
    "transitions": [{"from": "A", "to": "B", "when": ["x", "!y", "go"]}]
  })"));
  animator.setBool("x", c.x);
  animator.setBool("y", c.y);
  if (c.go) animator.setTrigger("go");
  animator.update(kFrame_s);
  EXPECT_EQ(animator.currentState().name, c.leaves ? "B" : "A");
  // Checks something just for the case that leaves; where the animator stays in A, the left side
  // is false and the line passes.
  EXPECT_FALSE(c.leaves && animator.getBool("go")) << "a taken transition spends its trigger";
}

// The first case meets the whole rule, the next three each break one condition (x, then !y, then
// go), and the last breaks all of them.
INSTANTIATE_TEST_SUITE_P(Conditions, AnimatorConditionTest,
                         ::testing::Values(ConditionCase{true, false, true, true},
                                           ConditionCase{false, false, true, false},
                                           ConditionCase{true, true, true, false},
                                           ConditionCase{true, false, false, false},
                                           ConditionCase{false, true, false, false}));

// Bad names, invalid ids and setters of the wrong kind must change nothing and must not fail. No
// update runs here, so isWalk cannot move the animator, and Idle at the end proves that both play
// calls were ignored.
TEST_F(AnimatorTest, UnknownNamesAndWrongKindsAreIgnored) {
  animator.setBool("isFlying", true);
  animator.setTrigger("isFlying");
  animator.resetTrigger("nope");
  animator.setTrigger("isRun");   // a bool is not a trigger
  animator.setBool("hop", true);  // nor a trigger a bool
  animator.setBool(ParamId{}, true);
  animator.play("Fly");
  animator.play(StateId{});
  EXPECT_FALSE(animator.getBool("isFlying"));
  EXPECT_FALSE(animator.getBool("isRun"));
  EXPECT_FALSE(animator.getBool("hop"));
  EXPECT_FALSE(animator.paramId("isFlying").valid());
  EXPECT_EQ(state(), "Idle");
}

// Values set through an id are read back by name, which shows that both ways reach the same
// parameter.
TEST_F(AnimatorTest, IdsResolvedOnceDriveTheSameParameters) {
  const ParamId run = animator.paramId("isRun");
  const ParamId walk = animator.paramId("isWalk");
  animator.setBool(walk, false);
  animator.setBool(run, true);
  EXPECT_TRUE(animator.getBool("isRun"));
  animator.update(kFrame_s);
  EXPECT_EQ(state(), "Run");
}

TEST_F(AnimatorTest, PlayEntersAStateFromItsStartAtOnce) {
  animator.setBool("isWalk", false);
  animator.setBool("isRun", true);
  // 20 frames are a third of a second, two thirds of the way through Run, so the zero checked
  // below must come from play and not from an unstarted state.
  for (int frame = 0; frame < 20; ++frame) animator.update(kFrame_s);
  animator.play("Death");
  EXPECT_EQ(state(), "Death");
  EXPECT_EQ(animator.currentState().normalized_time, 0.0f);
  // The next update still evaluates transitions from the played state.
  animator.update(kFrame_s);
  EXPECT_EQ(state(), "Run");
}

TEST_F(AnimatorTest, PlayRestartsTheCurrentState) {
  animator.setBool("isWalk", false);
  animator.play("Hop");
  // A quarter of a second into a state of 0.5 s gives 0.5.
  animator.update(0.25f);
  EXPECT_FLOAT_EQ(animator.currentState().normalized_time, 0.5f);
  animator.play("Hop");
  EXPECT_EQ(animator.currentState().normalized_time, 0.0f);
}

// While disabled, updates neither advance time nor try transitions, but setters still store their
// values.
TEST_F(AnimatorTest, DisabledAnimatorIsFrozenButKeepsParameters) {
  animator.setBool("isWalk", false);
  animator.setBool("isRun", true);
  animator.update(kFrame_s);
  const float time_before = animator.currentState().normalized_time;
  animator.setEnabled(false);
  animator.setBool("isRun", false);
  animator.setBool("isAttack", true);
  for (int frame = 0; frame < 30; ++frame) animator.update(kFrame_s);
  EXPECT_EQ(state(), "Run");
  EXPECT_EQ(animator.currentState().normalized_time, time_before);
  EXPECT_TRUE(animator.getBool("isAttack"));

  animator.setEnabled(true);
  // One update is enough to act on the flags set while frozen. The any-state Attack rule is tried
  // before Run's own return to Idle, so Idle is not visited on the way.
  animator.update(kFrame_s);
  EXPECT_EQ(state(), "Attack");
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheSourceStateToPlayOut) {
  animator.setBool("isWalk", false);
  animator.play("Hop");  // 0.5 s one-shot, leaves at exit time 1.0
  animator.update(0.2f);
  animator.update(0.2f);
  EXPECT_EQ(state(), "Hop");
  EXPECT_FLOAT_EQ(animator.currentState().normalized_time, 0.8f);
  animator.update(0.2f);  // reaches the end, capped there
  EXPECT_EQ(state(), "Hop");
  EXPECT_FLOAT_EQ(animator.currentState().normalized_time, 1.0f);
  animator.update(0.2f);  // transitions are tried before time advances
  EXPECT_EQ(state(), "Idle");
  // The update that left Hop also advanced Idle by its 0.2 s, and 0.2 of 2.0 s is 0.1.
  EXPECT_FLOAT_EQ(animator.currentState().normalized_time, 0.1f);
}

TEST(AnimatorExitTimeTest, LoopingStateCountsLoopsTowardsItsExitTime) {
  Animator animator(controllerFrom(R"({
    "parameters": [{"name": "tired", "type": "bool"}],
    "states": [{"name": "Spin", "duration_s": 1.0, "loop": true}, {"name": "Rest", "duration_s": 1.0}],
    "default_state": "Spin",
    "transitions": [{"from": "Spin", "to": "Rest", "when": ["tired"], "exit_time": 2.5}]
  })"));
  animator.setBool("tired", true);
  // Five steps of 0.5 s bring the one-second loop to exactly 2.5. Rules are tried before time
  // advances, so the fifth update still saw 2.0 and the sixth is the first to see 2.5.
  for (int step = 0; step < 5; ++step) animator.update(0.5f);
  EXPECT_EQ(animator.currentState().name, "Spin");
  EXPECT_FLOAT_EQ(animator.currentState().normalized_time, 2.5f);
  animator.update(0.5f);
  EXPECT_EQ(animator.currentState().name, "Rest");

  // The exit time alone is not enough: the conditions must hold as well.
  animator.play("Spin");
  animator.setBool("tired", false);
  // Ten steps reach 5.0 loops, well past the exit time of 2.5, so the unset flag is all that keeps
  // Spin.
  for (int step = 0; step < 10; ++step) animator.update(0.5f);
  EXPECT_EQ(animator.currentState().name, "Spin");
}

TEST(AnimatorSelfTransitionTest, OnlyAllowedTransitionsRestartTheirState) {
  // Both controllers send every "again" trigger to Strike from any state.
  for (const bool allowed : {false, true}) {
    SCOPED_TRACE(allowed ? "can_transition_to_self" : "not to self");
    const std::string json = std::string(R"({
      "parameters": [{"name": "again", "type": "trigger"}],
      "states": [{"name": "Strike", "duration_s": 1.0}],
      "default_state": "Strike",
      "transitions": [{"from": "*", "to": "Strike", "when": ["again"],
                       "can_transition_to_self": )") +
                             (allowed ? "true" : "false") + "}]}";
    Animator animator(controllerFrom(json));
    animator.update(0.5f);
    animator.setTrigger("again");
    animator.update(0.25f);
    // Strike stands at 0.5 when the trigger is set. If the rule may restart it, time drops to 0
    // and the update adds 0.25; if not, time runs on to 0.75 and the trigger stays pending.
    EXPECT_FLOAT_EQ(animator.currentState().normalized_time, allowed ? 0.25f : 0.75f);
    EXPECT_EQ(animator.getBool("again"), !allowed) << "only a taken transition spends a trigger";
  }
}

}  // namespace
}  // namespace qv
