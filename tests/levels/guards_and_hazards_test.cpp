/*
 * Runs the guards of levels 6 and 9 and the loose rocks of level 9 in the loaded play scene, frame
 * by frame, and reads the outcome from component fields and object positions. The guard cases run
 * once for each pairing of level and animal, while the rock case picks its own level. In a test
 * play() has to come first, because guard() and the scene lookups work on the level it loaded.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "base/game_globals.h"
#include "creatures/light_enemy.h"
#include "creatures/patrol_guard.h"
#include "level/game_manager.h"
#include "platform/core/scene.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/scene_physics/teleport.h"
#include "platform/store/progress_store.h"
#include "screens_flow/flow_game.h"

namespace qv::test {
namespace {

// Height is left out, so (0, 5, 0) and (3, 0, 4) are 5 apart.
float flatDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// The shipped play scene's guards and hazards in their own levels, as level selection starts
// them with the animal the shop chose.
class LevelGuard : public FlowGame, public ::testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  void play(int level, int animal) {
    start();
    // Set before playLevel() so that the level starts with this animal.
    InAppurchaseGlobals::count = animal;
    playLevel(level);
    frame();
  }

  int level() const { return std::get<0>(GetParam()); }
  int animal() const { return std::get<1>(GetParam()); }
  AICheck& guard() { return at<AICheck>("Levels/Level" + std::to_string(level()) + "/Guard"); }
};

TEST_P(LevelGuard, PatrolsFromPointToPointOnTheNavmeshWhileThePlayerIsAway) {
  play(level(), animal());
  AICheck& g = guard();
  NavMeshAgent& agent = *g.object().getComponent<NavMeshAgent>();
  ASSERT_TRUE(agent.onNavMesh());
  const glm::vec3 home = g.transform().position();
  int points = 0;
  // Starting from the current walk point keeps one chosen during play() out of the count.
  glm::vec3 last = g.walkPoint;
  float farthest = 0.0f;
  for (int f = 0; f < 60 * 60; ++f) {
    frame();
    // A point counts only while it is set and differs from the last one counted, so walking many
    // frames towards one point adds one.
    if (g.walkPointSet && g.walkPoint != last) {
      ++points;
      last = g.walkPoint;
    }
    farthest = std::max(farthest, flatDistance(home, g.transform().position()));
    // A guard that sees the player no longer just patrols, so the test stops at the first such
    // frame.
    ASSERT_FALSE(g.playerInsightRange) << "the spawn is out of the guard's sight";
  }
  EXPECT_TRUE(agent.onNavMesh());
  // A minute of patrol reaches one walk point after another, none out of the ground.
  EXPECT_GE(points, 4);
  EXPECT_GT(farthest, 3.0f);
}

TEST_P(LevelGuard, FollowsTheAnimalPlayedOnceInSightAndStopsFacingItAtArmsLength) {
  play(level(), animal());
  AICheck& g = guard();
  SceneObject& player = *scene().find<GameManager>()->Player[animal()].get();
  ASSERT_NE(g.Player.get(), nullptr);
  EXPECT_EQ(g.Player->parent(), &player) << "Player2 is the played animal's own";
  // Put the animal in sight, beyond attack range.
  SceneObject& spot = scene().createObject("Spot");
  // Three units inside the sight range: a range of 10 would put the spot 7 units away along x.
  spot.transform().setPosition(g.transform().position() + glm::vec3(g.sightRange - 3.0f, 0, 0));
  ASSERT_TRUE(teleportToObject(scene(), spot));
  run(3);
  EXPECT_TRUE(g.playerInsightRange);
  EXPECT_FALSE(g.playerInAttackRange);
  NavMeshAgent& agent = *g.object().getComponent<NavMeshAgent>();
  EXPECT_LT(flatDistance(agent.destination(), player.transform().position()), 0.5f);
  // It closes in until the animal is within its attack sphere, then stands still facing it.
  for (int f = 0; f < 60 * 8 && !g.playerInAttackRange; ++f) frame();
  EXPECT_TRUE(g.playerInAttackRange);
  EXPECT_TRUE(g.alreadyAttack);
  // Standing still shows as a destination at the guard's own position.
  EXPECT_LT(flatDistance(agent.destination(), g.transform().position()), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelGuard,
                         ::testing::Combine(::testing::Values(6, 9), ::testing::Range(0, 4)),
                         [](const auto& param) {
                           return "Level" + std::to_string(std::get<0>(param.param)) + "Animal" +
                                  std::to_string(std::get<1>(param.param));
                         });

using LevelHazards = LevelGuard;

// Run with TEST_F, this case has no parameter, so level() and animal() cannot be called here and
// play() gets literal values.
TEST_F(LevelHazards, TheCitysLooseRocksFallOntoTheTerrainAndLoseTheirHazardTag) {
  play(9, 0);
  SceneObject* hazards = scene().findObject("Levels/Level9/Hazards");
  ASSERT_NE(hazards, nullptr);
  // Without this an empty group would pass the loop below with nothing checked.
  ASSERT_FALSE(hazards->children().empty());
  advance(3.0);
  for (SceneObject* rock : hazards->children()) {
    EXPECT_NE(rock->getComponent<LightEnemy>(), nullptr) << rock->path();
    EXPECT_EQ(rock->tag().str(), "Untagged") << rock->path();
    EXPECT_LT(rock->transform().position().y, 0.5f) << rock->path() << " rests on the ground";
  }
}

}  // namespace
}  // namespace qv::test
