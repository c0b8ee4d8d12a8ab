/*
 * Loads the "creature" controller from the assets folder and drives it through an Animator: set
 * flags or triggers, call update, then read currentState. One test pins the parameter names and
 * types, and a parameterized test pins which state wins for a given set of flags. Two more cover
 * how a trigger is used up and how the death state ends. Each test loads the controller afresh, so
 * no animator state carries over between them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/controller_library.h"

namespace qv {
namespace {

// Without QV_SOURCE_DIR the path starts at the working directory, so the tests must then be run
// from the source root. The library is a local, and the returned shared_ptr keeps the controller
// alive after it is gone.
std::shared_ptr<const AnimatorController> creatureController() {
  const char* root = std::getenv("QV_SOURCE_DIR");
  ControllerLibrary library(std::filesystem::path(root ? root : ".") / "assets" / "animators");
  ControllerLoad load = library.get("creature");
  // ASSERT macros need a function returning void, so a rejected load is recorded here and the null
  // pointer still goes back to the caller.
  EXPECT_TRUE(load.controller) << load.error;
  return load.controller;
}

TEST(CreatureControllerTest, CarriesEveryAnimationFlagAndTheSwimTrigger) {
  const auto controller = creatureController();
  ASSERT_TRUE(controller);
  for (const char* flag :
       {"isIdle",     "isIdle1",     "isRun",        "isWalk",    "isEating",  "isAngry",
        "isAttack",   "isAttackRun", "isAttackBox",  "isDeath",   "isJump",    "isGallop",
        "isDrinking", "isEat",       "isMastticate", "isRoaring", "isRunFast", "isRunWithJump",
        "isSwimTail", "isSwimLeg",   "isSwimAttack", "isCreeping"}) {
    // The id must be valid before param() uses it, so a missing name ends the test, while a wrong
    // type is recorded and the loop goes on.
    const ParamId id = controller->paramId(flag);
    ASSERT_TRUE(id.valid()) << flag;
    EXPECT_EQ(controller->param(id).type, ParamType::kBool) << flag;
  }
  const ParamId trigger = controller->paramId("isSwimTrigger");
  ASSERT_TRUE(trigger.valid());
  EXPECT_EQ(controller->param(trigger).type, ParamType::kTrigger);
}

// One row of the table below. The label becomes part of the test's name, so it must be unique and
// hold no spaces or punctuation.
struct Pose {
  const char* label;
  std::vector<const char*> flags_on;  // set in this order; every other flag is false
  const char* state;
};

class CreaturePoseTest : public ::testing::TestWithParam<Pose> {};

TEST_P(CreaturePoseTest, FlagsSettleOnOneState) {
  const Pose& pose = GetParam();
  Animator animator(creatureController());
  for (const char* flag : pose.flags_on) animator.setBool(flag, true);
  // The first update must already reach the state, and the next two show that no transition leads
  // out of it again while the flags stay unchanged.
  for (int frame = 0; frame < 3; ++frame) {
    animator.update(1.0f / 60.0f);
    EXPECT_EQ(animator.currentState().name, pose.state) << "frame " << frame;
  }
}

// Rows with several flags fix which one wins: with isRun, isAttack and isWalk all true the state
// must be Attack. The winner is set first in some rows (Walk) and last in others (RunOverWalk), so
// the order of the setBool calls cannot be what decides.
INSTANTIATE_TEST_SUITE_P(
    Flags, CreaturePoseTest,
    ::testing::Values(
        Pose{"NothingSetIsIdle", {}, "Idle"}, Pose{"Idle", {"isIdle"}, "Idle"},
        Pose{"AlertPose", {"isIdle1"}, "Alert"}, Pose{"Walk", {"isWalk", "isIdle"}, "Walk"},
        Pose{"RunOverWalk", {"isWalk", "isRun"}, "Run"},
        Pose{"AttackOverRun", {"isRun", "isAttack", "isWalk"}, "Attack"},
        Pose{"DeathOverEverything", {"isAttack", "isRun", "isSwimAttack", "isDeath"}, "Death"},
        Pose{"Grazing", {"isEating"}, "Eat"}, Pose{"GorillaGrazing", {"isEat"}, "Eat"},
        Pose{"FleeingPreyRuns", {"isEating", "isRun"}, "Run"},
        Pose{"CowInWaterJumps", {"isRun", "isJump"}, "Jump"},
        Pose{"CowOutOfWaterGallops", {"isRun", "isGallop"}, "Gallop"},
        Pose{"Angry", {"isAngry"}, "Angry"},
        Pose{"LionOverDeadPlayerRoars", {"isWalk", "isRoaring"}, "Roar"},
        Pose{"Drinking", {"isDrinking"}, "Drink"}, Pose{"Masticate", {"isMastticate"}, "Masticate"},
        Pose{"ElephantCharge", {"isAttackRun"}, "AttackRun"},
        Pose{"GorillaPunch", {"isAttackBox"}, "AttackBox"},
        Pose{"GazelleLeaps", {"isRunWithJump", "isRunFast"}, "RunWithJump"},
        Pose{"GazelleSprints", {"isRunFast"}, "RunFast"}, Pose{"Creep", {"isCreeping"}, "Creep"},
        Pose{"SwimTail", {"isSwimTail"}, "SwimTail"},
        Pose{"SwimLegOverTail", {"isSwimTail", "isSwimLeg"}, "SwimLeg"},
        Pose{"SwimAttack", {"isSwimAttack", "isSwimTail"}, "SwimAttack"}),
    [](const auto& case_info) { return std::string(case_info.param.label); });

TEST(CreatureControllerTest, SwimTriggerStartsTheSwimAttackAndIsSpent) {
  Animator animator(creatureController());
  animator.setBool("isSwimTail", true);
  animator.update(1.0f / 60.0f);
  // Attacking while swimming fires the trigger every frame alongside the attack flag.
  animator.setTrigger("isSwimTrigger");
  animator.setBool("isSwimAttack", true);
  animator.setBool("isSwimTail", false);
  animator.update(1.0f / 60.0f);
  EXPECT_EQ(animator.currentState().name, "SwimAttack");
  // The trigger is read back through getBool and must be down again after the single update that
  // entered SwimAttack.
  EXPECT_FALSE(animator.getBool("isSwimTrigger"));

  // A trigger left over when the attack ends must not snap the creature back into it.
  animator.setTrigger("isSwimTrigger");
  animator.setBool("isSwimAttack", false);
  animator.setBool("isSwimTail", true);
  // Checked on three updates, because a trigger still pending could act on a later frame than the
  // one that leaves the attack.
  for (int frame = 0; frame < 3; ++frame) {
    animator.update(1.0f / 60.0f);
    EXPECT_EQ(animator.currentState().name, "SwimTail");
  }
}

TEST(CreatureControllerTest, DeathPlaysOnceAndHolds) {
  Animator animator(creatureController());
  animator.setBool("isRun", true);
  animator.update(0.1f);
  animator.setBool("isDeath", true);
  // About ten seconds in steps of 0.1, so that the state has time to run past its end after being
  // entered from a running creature.
  for (int frame = 0; frame < 100; ++frame) animator.update(0.1f);
  EXPECT_EQ(animator.currentState().name, "Death");
  // Exact equality is intended: the time must stop at 1, where a looping state would wrap round or
  // count on.
  EXPECT_EQ(animator.currentState().normalized_time, 1.0f);
}

}  // namespace
}  // namespace qv
