#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "creatures/fighting_animal.h"
#include "level/game_manager.h"
#include "level/hud_element.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/store/progress_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "player/player_button.h"
#include "player/player_collision.h"
#include "screens_flow/flow_game.h"
#include "support/bare_scene.h"

namespace qv::test {
namespace {

// The shipped play scene on level 0 with a bear beside the goat, so that the level can end in
// each of its three ways.
class RetiredHud : public FlowGame {
 protected:
  void SetUp() override {
    FlowGame::SetUp();
    copyAssets();
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(scenePath("MainScene")));
    for (auto& root : scene["objects"]) {
      if (root["name"] != "Levels") continue;
      root["children"][0]["children"].push_back(nlohmann::json::parse(R"({
        "name": "Bear", "position": [30, 0, 30], "components": [
          {"type": "Animator", "fields": {"controller": "creature"}},
          {"type": "NavMeshAgent"},
          {"type": "Rigidbody", "fields": {"isKinematic": true}},
          {"type": "BearCollision", "fields": {"Player": ["Players/Animal0"], "Player1": [null]}}]})"));
    }
    writeScene("MainScene", scene.dump(1));
  }

  void play() {
    start();
    load("MainScene");
    advance(2.1);
    game().StartOk();
    ASSERT_TRUE(game().timecheck);
  }

  GameManager& game() { return at<GameManager>("GameManager"); }
  Button& pauseButton() { return at<Button>("Canvas/Maincanvas/PausePanel/PauseButton"); }
  bool active(const std::string& path) { return scene().findObject(path)->activeSelf(); }
  void click(Button& b) {
    b.pointerDown();
    b.pointerUp(true);
  }

  // The three ways a level ends.
 public:
  void timeOut() {
    game().timer = 1.0f;
    frame();
  }
  void win() {
    SceneObject& goat = *scene().findObject("Levels/Level0/Goat");
    at<PlayerButton>("Canvas/ActionControls").Start_Attack();
    at<PlayerCollision>("Players/Animal0").onControllerHit(goat);
  }
  void lose() {
    FightingAnimal& bear = at<FightingAnimal>("Levels/Level0/Bear");
    game().playerLife->setFillAmount(0.05f);
    bear.enemyAttack = true;
    scene().dispatchContact(Callback::CollisionEnter, bear.object(),
                            *scene().findObject("Players/Animal0"));
  }
};

TEST_F(RetiredHud, ThePauseControlPausesAndResumesDuringPlay) {
  play();
  click(pauseButton());
  EXPECT_TRUE(active("Canvas/Pause"));
  EXPECT_FALSE(game().timecheck);
  EXPECT_FALSE(pauseButton().interactable) << "retired with the HUD while paused";
  click(at<Button>("Canvas/Pause/Resume"));
  EXPECT_FALSE(active("Canvas/Pause"));
  EXPECT_TRUE(game().timecheck);
  EXPECT_TRUE(pauseButton().interactable);
}

struct Ending {
  const char* name;
  void (RetiredHud::*end)();
  const char* panel;
  int failures;  // counted towards the skip offer
  int coins;
};

class AfterTheEnd : public RetiredHud, public ::testing::WithParamInterface<Ending> {};

// Whatever ended the level, its pause control has left with the HUD: pressing it opens no pause
// panel, so no resume can restart the countdown, count another failure or open a second panel.
TEST_P(AfterTheEnd, ThePauseControlCannotBringPlayBack) {
  const Ending& e = GetParam();
  play();
  (this->*e.end)();
  advance(1.6);
  ASSERT_TRUE(active(std::string("Canvas/") + e.panel));
  EXPECT_FALSE(at<HudElement>("Canvas/Maincanvas/PausePanel").shown());

  click(pauseButton());
  EXPECT_FALSE(active("Canvas/Pause"));
  EXPECT_FALSE(game().timecheck);
  advance(3.0);
  EXPECT_EQ(GameManager::skip, e.failures);
  EXPECT_EQ(services().store->getInt("TotalScore"), e.coins);
  EXPECT_EQ(active("Canvas/Fail"), std::string(e.panel) == "Fail");
  EXPECT_EQ(active("Canvas/Success"), std::string(e.panel) == "Success");
}

INSTANTIATE_TEST_SUITE_P(EachEnding, AfterTheEnd,
                         ::testing::Values(Ending{"TimeOut", &RetiredHud::timeOut, "Fail", 1, 0},
                                           Ending{"Failure", &RetiredHud::lose, "Fail", 1, 0},
                                           Ending{"Win", &RetiredHud::win, "Success", 0, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first ending stands: a bear that kills the player after the goat has fallen neither
// opens a failure panel over the success panel nor counts a failure.
TEST_F(RetiredHud, AKillAfterTheWinDoesNotFailTheLevel) {
  play();
  win();
  lose();
  EXPECT_TRUE(at<PlayerCollision>("Players/Animal0").isDeath);
  EXPECT_FALSE(game().fail);
  advance(2.0);
  EXPECT_TRUE(active("Canvas/Success"));
  EXPECT_FALSE(active("Canvas/Fail"));
  EXPECT_EQ(GameManager::skip, 0);
  EXPECT_EQ(services().store->getInt("TotalScore"), 600);
}

// A HUD piece with a rectangle and a button: retiring it stops presses at once and slides the
// rectangle off over its slide time; showing it again brings both back.
class HudSlide : public BareScene {};

TEST_F(HudSlide, RetiringStopsPressesAtOnceAndSlidesTheRectangleOff) {
  Scene& s = newScene("Hud");
  SceneObject& panel = s.createObject("Panel");
  RectTransform& rect = s.addComponent<RectTransform>(panel);
  rect.offsetMin = {10.0f, 20.0f};
  rect.offsetMax = {110.0f, 70.0f};
  HudElement& element = s.addComponent<HudElement>(panel);
  element.slide = {0.0f, 300.0f};
  element.slide_s = 0.25f;
  Button& button = s.addComponent<Button>(s.createObject("Button", &panel));
  beginScene();
  frame();

  element.setShown(false);
  EXPECT_FALSE(button.interactable);
  seconds(0.1);
  EXPECT_GT(rect.offsetMin.y, 20.0f);
  EXPECT_LT(rect.offsetMin.y, 320.0f);
  seconds(0.2);
  EXPECT_EQ(rect.offsetMin, glm::vec2(10.0f, 320.0f));
  EXPECT_EQ(rect.offsetMax, glm::vec2(110.0f, 370.0f));

  element.setShown(true);
  EXPECT_TRUE(button.interactable);
  seconds(0.3);
  EXPECT_EQ(rect.offsetMin, glm::vec2(10.0f, 20.0f));
}

}  // namespace
}  // namespace qv::test
