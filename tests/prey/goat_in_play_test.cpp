/*
 * Plays the goat's flight in the full game, with real navigation, instead of in a bare scene. The
 * fixture edits the play scene's JSON before the game starts, so that the goat of the first level
 * carries the wanted component. The test then starts play, places the player near the goat, enters
 * the run zone and checks both the distance gained and the agent's destination.
 */
#include <algorithm>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "creatures/grazing_animal.h"
#include "creatures/register_prey.h"
#include "level/game_manager.h"
#include "platform/animation/animator_component.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/scene_physics/rigidbody.h"
#include "player/player_collision.h"
#include "screens_flow/flow_game.h"

namespace qv::test {
namespace {

// The shipped play scene on level 0, its goat being the level's GoatCollision (in a copy of the
// assets, so the test holds whatever the shipped goat carries).
class GoatInPlay : public FlowGame {
 protected:
  void SetUp() override {
    FlowGame::SetUp();
    registerPreyAndCivilians();
    copyAssets();
    const std::filesystem::path file = scenePath("MainScene");
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
    for (auto& group : scene["objects"]) {
      if (group["name"] != "Levels") continue;
      for (auto& goat : group["children"][0]["children"]) {
        if (goat["name"] != "Goat") continue;
        auto& components = goat["components"];
        // The component is added only where it is missing, so the goat never ends up with two that
        // both steer it.
        const bool has = std::any_of(components.begin(), components.end(),
                                     [](const auto& c) { return c["type"] == "GoatCollision"; });
        if (!has) {
          // Each brace pair of a string and a value becomes a JSON member, while the four paths
          // become an array. The goat is given all four player animals, of which the test uses the
          // first.
          components.push_back(
              {{"type", "GoatCollision"},
               {"fields",
                {{"Player",
                  {"Players/Animal0", "Players/Animal1", "Players/Animal2", "Players/Animal3"}}}}});
        }
      }
    }
    writeScene("MainScene", scene.dump(1));
  }

  SceneObject& goat() { return *scene().findObject("Levels/Level0/Goat"); }
  SceneObject& player() { return *scene().findObject("Players/Animal0"); }
};

TEST_F(GoatInPlay, TheLevelsGoatIsTheRegisteredGoatAndRunsFromThePlayer) {
  start();
  load("MainScene");
  PlayerCollision& pc = at<PlayerCollision>("Players/Animal0");
  // The scene edit sets only the goat's own fields, so this link from the player to the goat has
  // to come from the game.
  ASSERT_EQ(pc.Goat.get(), goat().getComponent<GrazingAnimal>());
  EXPECT_EQ(pc.Animals.at(0).get(), &goat());
  EXPECT_TRUE(goat().getComponent<AnimatorComponent>()->getBool("isEating"));
  at<GameManager>("GameManager").StartOk();
  // South-west of the goat, so its way out runs over open field rather than into its paddock's
  // fence, where the agent's destination would be cut short.
  player().getComponent<Rigidbody>()->setPosition(goat().transform().position() -
                                                  glm::vec3(20.0f, 0.0f, 20.0f));
  frame();

  const glm::vec3 start = goat().transform().position();
  scene().dispatchContact(Callback::TriggerEnter, player(),
                          *scene().findObject("Levels/Level0/GoatRun"));
  ASSERT_TRUE(pc.isRunFast[0]);
  // Both distances below are measured from this one point, so a player who moves meanwhile cannot
  // pass for a goat that ran.
  const glm::vec3 from = player().transform().position();
  for (int i = 0; i < 60; ++i) frame();
  const glm::vec3 now = goat().transform().position();
  EXPECT_GT(glm::distance(now, from), glm::distance(start, from) + 1.0f) << "it ran away";
  const glm::vec3 aim = goat().getComponent<NavMeshAgent>()->destination();
  // The goat aims as far beyond itself as the player is behind it: 20 units away on x gives an aim
  // 20 units further on. Only x and z are compared, within one unit.
  const glm::vec3 expected = now + (now - player().transform().position());
  EXPECT_LT(glm::distance(glm::vec2(aim.x, aim.z), glm::vec2(expected.x, expected.z)), 1.0f);
}

}  // namespace
}  // namespace qv::test
