#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "level/game_manager.h"
#include "platform/core/scene.h"
#include "platform/store/progress_store.h"
#include "screens_flow/flow_game.h"

namespace qv::test {
namespace {

void collectTargets(SceneObject& o, std::vector<SceneObject*>& out) {
  if (o.tag().str().starts_with("Enemy")) out.push_back(&o);
  for (SceneObject* c : o.children()) collectTargets(*c, out);
}

// Degrees between two directions on the ground plane.
float headingBetween(const glm::vec3& a, const glm::vec3& b) {
  const float turn = std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z);
  return std::abs(turn) * 180.0f / std::numbers::pi_v<float>;
}

// Where the follow camera looks once play starts on each level of the shipped play scene: along
// the way to the level's targets, so the player sees where to go without turning.
class FirstView : public FlowGame, public ::testing::WithParamInterface<int> {};

TEST_P(FirstView, TheFollowCameraLooksTowardsTheLevelsTargets) {
  start();
  GameManager& game = playLevel(GetParam());
  advance(1.5);
  std::vector<SceneObject*> targets;
  collectTargets(*game.Levels->child(GetParam()), targets);
  ASSERT_FALSE(targets.empty());
  const Transform& camera = game.PlayerCam->transform();
  glm::vec3 centre(0.0f);
  float nearest = 1e9f;
  const SceneObject* first = nullptr;
  for (const SceneObject* t : targets) {
    const glm::vec3 p = t->transform().position();
    centre += p / static_cast<float>(targets.size());
    if (const float d = glm::distance(p, camera.position()); d < nearest) {
      nearest = d;
      first = t;
    }
  }
  // The targets as a group straight ahead, and the nearest of them well inside the picture.
  EXPECT_LT(headingBetween(camera.forward(), centre - camera.position()), 10.0f);
  EXPECT_LT(headingBetween(camera.forward(), first->transform().position() - camera.position()),
            25.0f)
      << first->path();
}

INSTANTIATE_TEST_SUITE_P(Levels, FirstView, ::testing::Range(0, 10),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace qv::test
