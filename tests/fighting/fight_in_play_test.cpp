#include <fstream>
#include <nlohmann/json.hpp>

#include "creatures/fighting_animal.h"
#include "creatures/register_fighting.h"
#include "level/game_manager.h"
#include "platform/animation/animator_component.h"
#include "platform/core/scene.h"
#include "platform/ui/widgets.h"
#include "player/player_collision.h"
#include "screens_flow/flow_game.h"

namespace qv::test {
namespace {

// The shipped play scene with a lion added to level 0, near the spawn point, with a body and a
// collider like the goat's: contacts come from the physics world, not from the test.
class FightInPlay : public FlowGame {
 protected:
  void SetUp() override {
    FlowGame::SetUp();
    registerFightingAnimals();
    copyAssets();
    const auto file = scenePath("MainScene");
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
    const nlohmann::json lion = nlohmann::json::parse(R"({
      "name": "Lion", "position": [20, 0, -6], "components": [
        {"type": "Animator", "fields": {"controller": "creature"}},
        {"type": "NavMeshAgent", "fields": {"speed": 3.5, "radius": 0.5, "height": 1.2}},
        {"type": "Rigidbody", "fields": {"isKinematic": true}},
        {"type": "BoxCollider", "fields": {"center": [0, 0.6, 0], "size": [0.8, 1.2, 1.6]}},
        {"type": "LionCollision", "fields": {
          "Player": ["Players/Animal0", "Players/Animal1", "Players/Animal2", "Players/Animal3"],
          "Player1": [null, null, null, null],
          "lionLife": "Canvas/Maincanvas/PlayerLifePanel/LifeBar",
          "cameraRotate": "Cameras/RotateCamera0"}}]})");
    for (auto& o : scene["objects"]) {
      if (o["name"] == "Levels") o["children"][0]["children"].push_back(lion);
    }
    writeScene("MainScene", scene.dump());
  }
};

TEST_F(FightInPlay, TheLionRunsDownAStillPlayerAndItsLastBiteEndsTheLevel) {
  start("MainScene");
  GameManager& game = at<GameManager>("GameManager");
  advance(2.1);
  game.StartOk();
  FightingAnimal& lion = at<FightingAnimal>("Levels/Level0/Lion");
  ASSERT_EQ(lion.playercol.get(), &at<PlayerCollision>("Players/Animal0"));
  ASSERT_EQ(lion.Game.get(), &game);

  // The player waits at the spawn point, 12 units off: the lion chases, closes in and bites.
  // It then leans on the still player, so one bite is all it gets.
  game.playerLife->setFillAmount(0.05f);
  const double deadline = now() + 8.0;
  while (!lion.playercol->isDeath && now() < deadline) frame();
  ASSERT_TRUE(lion.playercol->isDeath);
  EXPECT_TRUE(lion.playerDeath);
  EXPECT_EQ(game.playerLife->fillAmount(), 0.0f);
  EXPECT_FALSE(game.timecheck);
  EXPECT_TRUE(game.fail_canvas);

  advance(0.55);
  EXPECT_TRUE(at<AnimatorComponent>("Levels/Level0/Lion").getBool("isRoaring"));
  EXPECT_EQ(at<AnimatorComponent>("Canvas/Maincanvas/ScorePanel").currentState(), "Score1");
  EXPECT_FALSE(scene().findObject("Canvas/PlayerControl")->activeSelf());
  EXPECT_TRUE(scene().findObject("Cameras/RotateCamera0")->activeSelf());
}

}  // namespace
}  // namespace qv::test
