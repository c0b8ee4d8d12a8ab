/*
 * Runs the JSON controllers under assets/animators through ControllerLibrary and Animator, and
 * checks what the library answers for names it cannot load. Each test builds its own library over
 * a directory, either the shipped one or a temporary one it fills itself, and asks for controllers
 * by file stem. The ControllerLoad that comes back carries either a controller or an error text,
 * and some tests go on to step an Animator built from that controller.
 */
#include "platform/animation/controller_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/animation/animator.h"

namespace qv {
namespace {

// With QV_SOURCE_DIR unset the path is relative to the working directory, ./assets/animators.
std::filesystem::path shippedAnimators() {
  const char* root = std::getenv("QV_SOURCE_DIR");
  return std::filesystem::path(root ? root : ".") / "assets" / "animators";
}

TEST(ControllerLibraryTest, EveryShippedControllerLoads) {
  ASSERT_TRUE(std::filesystem::is_directory(shippedAnimators()))
      << "QV_SOURCE_DIR must point at the repository";
  ControllerLibrary library(shippedAnimators());
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(shippedAnimators())) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    ControllerLoad load = library.get(entry.path().stem().string());
    EXPECT_TRUE(load.controller) << load.error;
  }
  // Without this, a directory holding no .json file would pass with nothing checked.
  EXPECT_GT(files, 0);
}

TEST(ControllerLibraryTest, OneInstanceIsSharedPerName) {
  ControllerLibrary library(shippedAnimators());
  std::vector<Animator> herd;
  for (int i = 0; i < 40; ++i) herd.emplace_back(library.get("creature").controller);
  // Compares addresses, so an equal copy of the controller per animator would fail.
  EXPECT_EQ(&herd.front().controller(), &herd.back().controller());
  EXPECT_NE(library.get("button_pulse").controller, library.get("creature").controller);
}

TEST(ControllerLibraryTest, RejectedFilesAreReportedAndRetried) {
  const auto dir = std::filesystem::temp_directory_path() / "qv_animation_library_test";
  std::filesystem::create_directories(dir);
  ControllerLibrary library(dir);
  const std::string file = (dir / "door.json").generic_string();

  // One library object is asked for the same name while the file goes from absent to invalid to
  // valid, so a failed load must not be remembered.
  EXPECT_EQ(library.get("door").error, file + ": /: no such file");
  // The temporary stream closes the file at the end of the statement, so the next get reads
  // complete text.
  std::ofstream(dir / "door.json") << R"({"states": []})";
  EXPECT_EQ(library.get("door").error, file + ": /states: a controller needs at least one state");
  std::ofstream(dir / "door.json")
      << R"({"states": [{"name": "Shut", "duration_s": 1}], "default_state": "Shut"})";
  EXPECT_TRUE(library.get("door").controller);

  for (const char* name : {"../door", "", ".hidden", "a/b"}) {
    EXPECT_EQ(library.get(name).error,
              "animators: \"" + std::string(name) + "\": not a controller name");
  }
  std::filesystem::remove_all(dir);
}

struct HudPair {
  const char* controller;
  const char* show;
  const char* hide;
};

TEST(ShippedControllersTest, HudElementsPlayTheirShowAndHideStates) {
  ControllerLibrary library(shippedAnimators());
  for (const HudPair& hud :
       {HudPair{"hud_score", "Score", "Score1"}, HudPair{"hud_timer", "Timer", "Timer1"},
        HudPair{"hud_player_life", "PlayerLife", "PlayerLife1"},
        HudPair{"hud_pause", "Pause", "Pause1"}, HudPair{"hud_cam", "Cam", "Cam1"}}) {
    SCOPED_TRACE(hud.controller);
    ControllerLoad load = library.get(hud.controller);
    ASSERT_TRUE(load.controller) << load.error;
    Animator animator(load.controller);
    // Hide plays first, so show is entered from a finished state. Sixty steps of 1/60 s give each
    // state about one second to reach its end.
    for (const char* state : {hud.hide, hud.show}) {
      animator.play(state);
      for (int frame = 0; frame < 60; ++frame) animator.update(1.0f / 60.0f);
      EXPECT_EQ(animator.currentState().name, state) << "a played HUD state holds";
      EXPECT_EQ(animator.currentState().normalized_time, 1.0f);
    }
  }
}

TEST(ShippedControllersTest, ButtonPulseAnimatesOnlyOnceEnabled) {
  ControllerLibrary library(shippedAnimators());
  Animator button(library.get("button_pulse").controller);
  button.setEnabled(false);  // as a locked level button is placed in the scene
  for (int frame = 0; frame < 30; ++frame) button.update(0.1f);
  EXPECT_EQ(button.currentState().normalized_time, 0.0f);
  button.setEnabled(true);
  for (int frame = 0; frame < 30; ++frame) button.update(0.1f);
  // Normalized time is not wrapped back to 0 on each loop, so a value above 1 after about 3 s
  // means at least one full pass.
  EXPECT_GT(button.currentState().normalized_time, 1.0f) << "the pulse loops";
}

}  // namespace
}  // namespace qv
