/*
 * Covers the civilians in two parts: which fright flag makes each class flee, and what happens
 * when one reaches the church. The first part runs one test per class against a table. The second
 * builds a level controller with its HUD, dispatches the contact and then lets time pass, because
 * the fail flags change at once while the HUD is put away about half a second later. Both rely on
 * the scene having no navmesh, so a civilian stays put and only its destination changes.
 */
#include <array>
#include <string>

#include "level/game_manager.h"
#include "prey/prey_scene.h"

namespace qv::test {
namespace {

struct CivilianCase {
  const char* className;
  int frightFlag;  // 0 is isRunFast, 5 isRunFast5
};

const CivilianCase kCivilianCases[] = {
    {"Civilian_Male", 0},    {"Civilian_Female", 1}, {"Civilian_Male1", 2},
    {"Civilian_Female1", 3}, {"Civilian_Male2", 4},  {"Civilian_Female2", 5},
};

class CivilianClass : public PreyScene, public ::testing::WithParamInterface<CivilianCase> {};

TEST_P(CivilianClass, FleesOnlyWhileItsOwnFrightFlagIsRaised) {
  SceneObject& civilian = creature(GetParam().className, {2.0f, 0.0f, 2.0f});
  begin();
  // Raises the five flags of the other classes and clears this one, so a class that watches a
  // wrong flag would flee in the first frame.
  for (int k = 0; k < 6; ++k) player_->isRunFast[k] = k != GetParam().frightFlag;
  frame();
  EXPECT_EQ(destination(civilian), glm::vec3(2.0f, 0.0f, 2.0f));
  player_->isRunFast[GetParam().frightFlag] = true;
  frame();
  // The flight point mirrors the player through the civilian: with the player at the origin and
  // the civilian at (2, 0, 2), it is 2 + (2 - 0) = 4 on x and z.
  EXPECT_EQ(destination(civilian), glm::vec3(4.0f, 0.0f, 4.0f));
}

// The class name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllClasses, CivilianClass, ::testing::ValuesIn(kCivilianCases),
                         [](const auto& row) { return std::string(row.param.className); });

// The level's HUD and controls as the escape finds them: the four HUD elements and the camera
// control on their own controllers, four action controls, the player's orbiting camera hidden.
class Escape : public PreyScene {
 protected:
  // The order matters: hudRetired pairs the canvas's children by index with the state names it
  // expects.
  static constexpr std::array<const char*, 4> kHud = {"hud_score", "hud_timer", "hud_player_life",
                                                      "hud_pause"};

  // Call once at the start of a test, since the pointers below are null until then. All objects
  // are made before begin starts the scene; Game and timecheck are set after it, which leaves the
  // level running when the test makes its first contact.
  void build(const char* className) {
    civilian_ = &creature(className, {0.0f, 0.0f, 3.0f});
    SceneObject& controller = scene_->createObject("GameManager");
    controller.setActive(false);  // so it never sets the level up itself
    game_ = &scene_->addComponent<GameManager>(controller);
    SceneObject& canvas = scene_->createObject("Maincanvas");
    for (const char* hud : kHud) {
      scene_->addComponent<AnimatorComponent>(scene_->createObject(hud, &canvas)).controller = hud;
    }
    game_->Maincanvas = &canvas;
    SceneObject& cam = scene_->createObject("camButton");
    scene_->addComponent<AnimatorComponent>(cam).controller = "hud_cam";
    game_->camButton = &cam;
    for (int i = 0; i < 4; ++i) {
      game_->Player_Buttons.push_back(&scene_->createObject("Control" + std::to_string(i)));
    }
    game_->PlayerControl = &scene_->createObject("PlayerControl");
    game_->Minimap = &scene_->createObject("Minimap");
    game_->PlayerCam = &scene_->createObject("PlayerCam");
    SceneObject& orbit = scene_->createObject("RotateCamera");
    orbit.setActive(false);
    player_->cameraRotate = &orbit;
    church_ = &zone("Church");
    begin();
    civilian_->getComponent<Civilian>()->Game = game_;
    game_->timecheck = true;
  }

  // All three belong to one failure: both flags raised and the countdown stopped.
  bool failed() const { return game_->fail && game_->fail_canvas && !game_->timecheck; }
  bool hudRetired() const {
    const char* hidden[] = {"Score1", "Timer1", "PlayerLife1", "Pause1"};
    for (size_t i = 0; i < kHud.size(); ++i) {
      if (animator(*game_->Maincanvas->child(i)).currentState() != hidden[i]) return false;
    }
    // The first three action controls go and the fourth stays. The orbiting camera is the one
    // object that is switched on, in exchange for the player's camera.
    return animator(*game_->camButton.get()).currentState() == "Cam1" &&
           !game_->Player_Buttons[0]->activeSelf() && !game_->Player_Buttons[1]->activeSelf() &&
           !game_->Player_Buttons[2]->activeSelf() && game_->Player_Buttons[3]->activeSelf() &&
           !game_->PlayerControl->activeSelf() && !game_->Minimap->activeSelf() &&
           !game_->PlayerCam->activeSelf() && player_->cameraRotate->activeSelf();
  }

  SceneObject* civilian_ = nullptr;
  SceneObject* church_ = nullptr;
  GameManager* game_ = nullptr;
};

TEST_F(Escape, EnteringTheChurchFailsTheLevelAndRetiresTheHudHalfASecondLater) {
  build("Civilian_Male");
  // Same civilian and same kind of contact but another tag, so only the tag can make the
  // difference to the church below.
  touch(*civilian_, zone("Enemy"));
  EXPECT_FALSE(game_->fail) << "only the church takes civilians in";

  touch(*civilian_, *church_);  // not fleeing: the church does not ask
  EXPECT_TRUE(failed());
  // The two waits bracket the delay: nothing has been put away at 0.45 s, and everything has by
  // 0.55 s.
  seconds(0.45);
  EXPECT_TRUE(game_->PlayerControl->activeSelf());
  EXPECT_FALSE(player_->cameraRotate->activeSelf());
  seconds(0.1);
  EXPECT_TRUE(hudRetired());
}

// A level fails once: a second entry finds it ended and neither raises the flags nor retires
// the HUD again.
TEST_F(Escape, ASecondEntryDoesNotFailTheLevelAgain) {
  build("Civilian_Female");
  touch(*civilian_, *church_);
  seconds(0.5);
  ASSERT_TRUE(hudRetired());

  // Puts back the flags and two of the objects that the first entry changed, so a repeat would be
  // visible. timecheck is not restored, so the level still counts as ended.
  game_->fail = game_->fail_canvas = false;
  player_->cameraRotate->setActive(false);
  game_->PlayerControl->setActive(true);
  touch(*civilian_, *church_);
  EXPECT_FALSE(game_->fail);
  // As long as the wait that let the first retirement finish, so a second one would have shown by
  // now.
  seconds(0.5);
  EXPECT_FALSE(player_->cameraRotate->activeSelf());
  EXPECT_TRUE(game_->PlayerControl->activeSelf());
}

TEST_F(Escape, TheLastFemaleFleesOnTheLastFlagAndEscapes) {
  build("Civilian_Female2");
  // Nothing in build assigns Female2, so a match shows that it was filled in while the scene
  // started.
  EXPECT_EQ(player_->Female2.get(), civilian_->getComponent<Civilian>());
  movePlayer({0.0f, 0.0f, 1.0f});
  player_->isRunFast[5] = true;
  frame();
  // With the civilian at z = 3 and the player at z = 1, the flight point is 3 + (3 - 1) = 5.
  EXPECT_EQ(destination(*civilian_), glm::vec3(0.0f, 0.0f, 5.0f));
  touch(*civilian_, *church_);
  EXPECT_TRUE(failed());
  seconds(0.5);
  EXPECT_TRUE(hudRetired());
}

}  // namespace
}  // namespace qv::test
