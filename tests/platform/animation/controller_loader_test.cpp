/*
 * Checks the JSON controller loader from both sides: what it rejects, with the exact message, and
 * what a valid document turns into. Most cases go through parseController, which takes the text
 * and a source name that prefixes errors; the last test goes through loadControllerFile, where the
 * path takes the place of that name. A rejected input gives a null controller and one error made
 * of source name, JSON pointer and problem. An accepted one gives an AnimatorController whose
 * states, parameters and transitions are then looked up by name or index.
 */
#include "platform/animation/controller_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace qv {
namespace {

// One rejected document and the full error expected for it. The label becomes the last part of the
// generated test name, so it must be unique in the suite and hold only letters, digits or
// underscores, as GoogleTest requires.
struct BadAsset {
  const char* label;
  const char* json;
  const char* message;
};

// Adds nothing of its own; TEST_P needs a class that derives from TestWithParam to get its
// BadAsset through GetParam.
class BadControllerTest : public ::testing::TestWithParam<BadAsset> {};

// Messages are compared whole, so rewording one in the loader breaks its case here. Several inputs
// hold more than one problem and so also fix the order of the checks. UnknownTopKey has an empty
// state list and no default_state, yet /speed is reported. UnknownParameterType has no states at
// all, yet the parameter's type is reported. LoopAsNumber lacks default_state, yet /states/0/loop
// is reported. Moving a check in the loader can therefore change which message such an input
// gives.
TEST_P(BadControllerTest, ReportsTheFirstProblemWithItsPointer) {
  const BadAsset& bad = GetParam();
  ControllerLoad load = parseController(bad.json, "bad.json");
  EXPECT_EQ(load.controller, nullptr);
  EXPECT_EQ(load.error, bad.message);
}

constexpr const char* kStates = R"("states": [{"name": "Idle", "duration_s": 1}])";

// Pointers count array elements from 0 and name the later of two duplicates: in DuplicateState the
// second "Idle" is the third element, hence /states/2/name. A slash inside a key is written ~1, so
// "a/b" becomes a~1b. In MalformedJson the stray brace is the 13th character, which gives column
// 13. Numbers can fail at two widths: 1e300 fits a double but not a float, while 1e400 does not
// even fit a double, and each has its own message. For a negated condition the message names the
// parameter without its "!", as in "isWalk" for "!isWalk".
INSTANTIATE_TEST_SUITE_P(
    Assets, BadControllerTest,
    ::testing::Values(
        BadAsset{"MalformedJson", R"({"states": [})",
                 "bad.json: /: malformed JSON at line 1, column 13: syntax error while parsing "
                 "value - unexpected '}'; expected '[', '{', or a literal"},
        BadAsset{"RootNotObject", "[]", "bad.json: /: expected an object"},
        BadAsset{"UnknownTopKey", R"({"states": [], "speed": 2})", "bad.json: /speed: unknown key"},
        BadAsset{"MissingStates", R"({"default_state": "Idle"})",
                 "bad.json: /: missing \"states\""},
        BadAsset{"NoStates", R"({"states": [], "default_state": "Idle"})",
                 "bad.json: /states: a controller needs at least one state"},
        BadAsset{"StatesNotArray", R"({"states": {}, "default_state": "Idle"})",
                 "bad.json: /states: expected an array"},
        BadAsset{"StateMisspelledKey",
                 R"({"states": [{"name": "Idle", "duration_s": 1, "lop": true}]})",
                 "bad.json: /states/0/lop: unknown key"},
        BadAsset{"StateWithoutDuration", R"({"states": [{"name": "Idle"}]})",
                 "bad.json: /states/0: missing \"duration_s\""},
        BadAsset{"DurationAsText", R"({"states": [{"name": "Idle", "duration_s": "1"}]})",
                 "bad.json: /states/0/duration_s: expected a number"},
        BadAsset{"ZeroDuration", R"({"states": [{"name": "Idle", "duration_s": 0}]})",
                 "bad.json: /states/0/duration_s: must be at least 0.001 seconds"},
        BadAsset{"HugeDuration", R"({"states": [{"name": "Idle", "duration_s": 1e300}]})",
                 "bad.json: /states/0/duration_s: number beyond the 32-bit float range"},
        BadAsset{"DurationBeyondDouble",
                 R"({"states": [{"name": "Idle", "duration_s": 1e400}], "default_state": "Idle"})",
                 "bad.json: /states/0/duration_s: number out of range"},
        BadAsset{"ExitTimeBeyondDouble",
                 R"({"states": [{"name": "Idle", "duration_s": 1}], "transitions": [{"from": "*",)"
                 R"( "to": "Idle", "exit_time": -1e999}]})",
                 "bad.json: /transitions/0/exit_time: number out of range"},
        BadAsset{"LoopAsNumber", R"({"states": [{"name": "Idle", "duration_s": 1, "loop": 1}]})",
                 "bad.json: /states/0/loop: expected true or false"},
        BadAsset{"NameAsNumber", R"({"states": [{"name": 7, "duration_s": 1}]})",
                 "bad.json: /states/0/name: expected a string"},
        BadAsset{"EmptyStateName", R"({"states": [{"name": "", "duration_s": 1}]})",
                 "bad.json: /states/0/name: must not be empty"},
        BadAsset{"StarStateName", R"({"states": [{"name": "*", "duration_s": 1}]})",
                 "bad.json: /states/0/name: \"*\" is reserved for transitions from any state"},
        BadAsset{"DuplicateState",
                 R"({"states": [{"name": "Idle", "duration_s": 1},
                                {"name": "Run", "duration_s": 1},
                                {"name": "Idle", "duration_s": 2}]})",
                 "bad.json: /states/2/name: duplicate state \"Idle\""},
        BadAsset{"MissingDefault", R"({"states": [{"name": "Idle", "duration_s": 1}]})",
                 "bad.json: /: missing \"default_state\""},
        BadAsset{"UnknownDefault",
                 R"({"states": [{"name": "Idle", "duration_s": 1}], "default_state": "Idel"})",
                 "bad.json: /default_state: unknown state \"Idel\""},
        BadAsset{"DuplicateParameter",
                 R"({"parameters": [{"name": "isRun", "type": "bool"},
                                    {"name": "isRun", "type": "trigger"}],
                     "states": [{"name": "Idle", "duration_s": 1}], "default_state": "Idle"})",
                 "bad.json: /parameters/1/name: duplicate parameter \"isRun\""},
        BadAsset{"UnknownParameterType", R"({"parameters": [{"name": "speed", "type": "float"}]})",
                 "bad.json: /parameters/0/type: must be \"bool\" or \"trigger\""},
        BadAsset{"DefaultAsText",
                 R"({"parameters": [{"name": "isRun", "type": "bool", "default": "yes"}]})",
                 "bad.json: /parameters/0/default: expected true or false"},
        BadAsset{"TriggerWithDefault",
                 R"({"parameters": [{"name": "go", "type": "trigger", "default": true}]})",
                 "bad.json: /parameters/0/default: a trigger has no default"},
        BadAsset{"BangInParameterName", R"({"parameters": [{"name": "!go", "type": "bool"}]})",
                 "bad.json: /parameters/0/name: must not start with \"!\""},
        BadAsset{"TransitionToUnknownState",
                 R"({"states": [{"name": "Idle", "duration_s": 1}], "default_state": "Idle",
                     "transitions": [{"from": "*", "to": "Runn"}]})",
                 "bad.json: /transitions/0/to: unknown state \"Runn\""},
        BadAsset{"TransitionFromUnknownState",
                 R"({"states": [{"name": "Idle", "duration_s": 1}], "default_state": "Idle",
                     "transitions": [{"from": "Walk", "to": "Idle"}]})",
                 "bad.json: /transitions/0/from: unknown state \"Walk\""},
        BadAsset{"TransitionWithoutTarget",
                 R"({"states": [{"name": "Idle", "duration_s": 1}], "default_state": "Idle",
                     "transitions": [{"from": "*"}]})",
                 "bad.json: /transitions/0: missing \"to\""},
        BadAsset{"UnknownConditionParameter",
                 R"({"parameters": [{"name": "isRun", "type": "bool"}],
                     "states": [{"name": "Idle", "duration_s": 1}], "default_state": "Idle",
                     "transitions": [{"from": "*", "to": "Idle", "when": ["isRun", "!isWalk"]}]})",
                 "bad.json: /transitions/0/when/1: unknown parameter \"isWalk\""},
        BadAsset{"NegatedTrigger",
                 R"({"parameters": [{"name": "go", "type": "trigger"}],
                     "states": [{"name": "Idle", "duration_s": 1}], "default_state": "Idle",
                     "transitions": [{"from": "*", "to": "Idle", "when": ["!go"]}]})",
                 "bad.json: /transitions/0/when/0: trigger \"go\" cannot be negated"},
        BadAsset{"ConditionAsObject",
                 R"({"states": [{"name": "Idle", "duration_s": 1}], "default_state": "Idle",
                     "transitions": [{"from": "*", "to": "Idle", "when": [{"isRun": true}]}]})",
                 "bad.json: /transitions/0/when/0: expected a string"},
        BadAsset{"NegativeExitTime",
                 R"({"states": [{"name": "Idle", "duration_s": 1}], "default_state": "Idle",
                     "transitions": [{"from": "*", "to": "Idle", "exit_time": -0.5}]})",
                 "bad.json: /transitions/0/exit_time: must be 0 or more"},
        BadAsset{"SelfTransitionNotAllowed",
                 R"({"states": [{"name": "Idle", "duration_s": 1}], "default_state": "Idle",
                     "transitions": [{"from": "Idle", "to": "Idle", "exit_time": 1}]})",
                 "bad.json: /transitions/0: leads from \"Idle\" back to itself, which needs "
                 "\"can_transition_to_self\": true"},
        BadAsset{"SlashInKeyIsEscaped",
                 R"({"states": [{"name": "Idle", "duration_s": 1, "a/b": 1}]})",
                 "bad.json: /states/0/a~1b: unknown key"}),
    [](const auto& case_info) { return std::string(case_info.param.label); });

// Uses each optional key at least once: a parameter default, loop, when, exit_time and
// can_transition_to_self. The second parameter, the second state and some transitions leave such
// keys out, so the loader must also accept their absence.
TEST(ControllerLoaderTest, AcceptsTheFullFormat) {
  ControllerLoad load = parseController(R"({
    "parameters": [{"name": "isRun", "type": "bool", "default": true},
                   {"name": "go", "type": "trigger"}],
    "states": [{"name": "Idle", "duration_s": 2, "loop": true}, {"name": "Run", "duration_s": 0.5}],
    "default_state": "Run",
    "transitions": [
      {"from": "Idle", "to": "Run", "when": ["isRun"]},
      {"from": "*", "to": "Idle", "when": ["!isRun", "go"], "exit_time": 0.5},
      {"from": "Run", "to": "Run", "when": ["go"], "can_transition_to_self": true}
    ]
  })",
                                        "good.json");
  // Has to stop the test on failure, because the next line dereferences the pointer. The reference
  // c stays valid only while load keeps the controller alive.
  ASSERT_TRUE(load.controller) << load.error;
  const AnimatorController& c = *load.controller;
  // The default is the second state in the file, so simply taking the first one would fail here.
  EXPECT_EQ(c.state(c.defaultState()).name, "Run");
  // The file sets this default to true, so a loader that ignored the key and left it false would
  // be caught.
  EXPECT_TRUE(c.param(c.paramId("isRun")).default_value);
  EXPECT_EQ(c.param(c.paramId("go")).type, ParamType::kTrigger);

  // Any-state transitions come before a state's own, whatever their place in the file.
  const auto run_order = c.transitionOrder(c.stateId("Run"));
  // The size is asserted before indexing, since reading past the end would be undefined. The
  // entries are positions in the file's transitions array: for Run, 1 is the "*" transition and 2
  // is Run to itself, while 0 starts from Idle and is left out.
  ASSERT_EQ(run_order.size(), 2u);
  EXPECT_EQ(run_order[0], 1u);
  EXPECT_EQ(run_order[1], 2u);
  const auto idle_order = c.transitionOrder(c.stateId("Idle"));
  ASSERT_EQ(idle_order.size(), 2u);
  // Here the order differs from the file: the "*" transition at position 1 comes ahead of Idle's
  // own at position 0. It is listed although it leads to Idle itself and does not set
  // can_transition_to_self; only a transition that names the same state at both ends is rejected
  // at load.
  EXPECT_EQ(idle_order[0], 1u);
  EXPECT_EQ(idle_order[1], 0u);
}

TEST(ControllerLoaderTest, FileThatCannotBeReadIsReported) {
  const auto dir = std::filesystem::temp_directory_path() / "qv_animation_loader_test";
  std::filesystem::create_directories(dir);
  const auto missing = dir / "missing.json";
  // The expected text uses generic_string, so the path in the message has forward slashes on every
  // platform. The pointer is "/" because the problem concerns the file as a whole.
  EXPECT_EQ(loadControllerFile(missing).error, missing.generic_string() + ": /: no such file");
  // Passes the directory itself, which exists but is not a regular file, so it must get a
  // different message from a missing path.
  EXPECT_EQ(loadControllerFile(dir).error, dir.generic_string() + ": /: not a regular file");

  const auto broken = dir / "broken.json";
  std::ofstream(broken) << R"({"states": [{"name": "Idle", "duration_s": -1}]})";
  // A problem inside the file keeps its own pointer behind the path, and a duration of -1 gets the
  // same lower-bound message as 0 does in the ZeroDuration case.
  EXPECT_EQ(loadControllerFile(broken).error,
            broken.generic_string() + ": /states/0/duration_s: must be at least 0.001 seconds");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qv
