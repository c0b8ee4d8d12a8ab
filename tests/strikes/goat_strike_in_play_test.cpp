#include <fstream>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "creatures/grazing_animal.h"
#include "level/game_manager.h"
#include "platform/animation/animator_component.h"
#include "platform/core/services.h"
#include "platform/input/input_state.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/store/progress_store.h"
#include "platform/ui/widgets.h"
#include "player/player_button.h"
#include "player/player_collision.h"
#include "screens_flow/flow_game.h"

namespace qv::test {
namespace {

// The shipped play scene on level 0, in a copy of the assets whose animal is moved through its
// character controller, so that walking into the goat reports the contact a strike needs.
class GoatStrikeInPlay : public FlowGame {
 protected:
  void SetUp() override {
    FlowGame::SetUp();
    copyAssets();
    const std::filesystem::path file = scenePath("MainScene");
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
    for (auto& root : scene["objects"]) {
      if (root["name"] != "Players") continue;
      for (auto& c : root["components"]) {
        if (c["type"] == "PlayerMovement1") c["type"] = "PlayerMovement";
      }
    }
    writeScene("MainScene", scene.dump(1));
  }

  SceneObject& goat() { return *scene().findObject("Levels/Level0/Goat"); }
  SceneObject& player() { return *scene().findObject("Players/Animal0"); }
};

TEST_F(GoatStrikeInPlay, WalkingIntoTheGoatWithAttackHeldKillsItAndWinsTheLevel) {
  start();
  load("MainScene");
  PlayerCollision& pc = at<PlayerCollision>("Players/Animal0");
  GrazingAnimal* grazer = goat().getComponent<GrazingAnimal>();
  ASSERT_NE(grazer, nullptr);
  ASSERT_NE(grazer->life.get(), nullptr) << "the shipped goat carries its life bar";
  ASSERT_NE(grazer->HealthBar.get(), nullptr);
  at<GameManager>("GameManager").StartOk();
  at<PlayerButton>("Canvas/ActionControls").Start_Attack();

  // Just short of the goat, facing it along +Z, then forward on the stick.
  const glm::vec3 target = goat().transform().position();
  goat().getComponent<NavMeshAgent>()->setEnabled(false);
  player().transform().setPosition(target - glm::vec3(0.0f, 0.0f, 2.0f));
  game_->queueInput([](InputState& input) { input.setJoystick({0.0f, 1.0f}); });
  for (int i = 0; i < 120 && grazer->life->fillAmount() > 0.0f; ++i) frame();

  EXPECT_EQ(grazer->life->fillAmount(), 0.0f);
  EXPECT_TRUE(goat().getComponent<AnimatorComponent>()->getBool("isDeath"));
  EXPECT_FALSE(grazer->HealthBar->activeSelf());
  EXPECT_TRUE(pc.alreadyHit);
  const GameManager& game = at<GameManager>("GameManager");
  EXPECT_TRUE(game.success_canvas);
  EXPECT_FALSE(game.timecheck);
}

// Holding attack against the body repeats the kill every cool-down until the controls retire;
// the level is still won, and paid, once.
TEST_F(GoatStrikeInPlay, StrikingTheBodyAgainPaysTheLevelOnce) {
  start();
  load("MainScene");
  GameManager& game = at<GameManager>("GameManager");
  PlayerCollision& pc = at<PlayerCollision>("Players/Animal0");
  GrazingAnimal* grazer = goat().getComponent<GrazingAnimal>();
  game.StartOk();
  at<PlayerButton>("Canvas/ActionControls").Start_Attack();
  goat().getComponent<NavMeshAgent>()->setEnabled(false);

  int kills = 0;
  for (int strike = 0; strike < 4; ++strike) {
    grazer->life->setFillAmount(1.0f);
    grazer->HealthBar->setActive(true);
    pc.onControllerHit(goat());
    kills += grazer->HealthBar->activeSelf() ? 0 : 1;
    advance(0.5);
  }
  EXPECT_EQ(kills, 4);
  advance(2.0);
  EXPECT_EQ(services().store->getInt("TotalScore"), 600);
  EXPECT_EQ(game.totalscore, 600);
  EXPECT_TRUE(game.Success->activeSelf());
}

}  // namespace
}  // namespace qv::test
