#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "level/game_manager.h"
#include "level/level_bounds.h"
#include "platform/core/scene.h"
#include "platform/input/input_state.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/scene_physics/collider.h"
#include "platform/scene_physics/rigidbody.h"
#include "platform/store/progress_store.h"
#include "screens_flow/flow_game.h"

namespace qv::test {
namespace {

// Frames of 1/20 s keep a minute of play quick; the physics still steps every 0.02 s.
constexpr float kFrame_s = 0.05f;
// Lower than anything standing, walking or swimming on the ground reaches.
constexpr float kBelowGround_m = -0.5f;
// The hills' plateaus are the highest ground.
constexpr float kAboveGround_m = 3.5f;

void collectMovers(SceneObject& o, std::vector<SceneObject*>& out) {
  if (o.getComponent<Rigidbody>() || o.getComponent<NavMeshAgent>()) out.push_back(&o);
  for (SceneObject* c : o.children()) collectMovers(*c, out);
}

// Each level of the shipped play scene, played from its spawn with the countdown running.
class LevelEdges : public FlowGame, public ::testing::WithParamInterface<int> {
 protected:
  void play() {
    playLevel(GetParam());
    frame();
  }

  std::string groupPath() const { return "Levels/Level" + std::to_string(GetParam()); }
  SceneObject& player() { return *scene().find<GameManager>()->Player[0].get(); }
  // Half the walkable ground's width and depth, from the terrain's own collider.
  glm::vec2 halfGround() {
    const glm::vec3 size = at<BoxCollider>(groupPath() + "/Terrain").size;
    return {size.x * 0.5f, size.z * 0.5f};
  }
};

// The stick held over at full deflection for a minute, towards each of eight headings: the
// animal runs into the level's edge and along it, chased by whatever hunts there, and must end
// on the ground inside it, as must every creature, with no need for the floor guard.
TEST_P(LevelEdges, AMinuteAtFullStickTowardsEachHeadingStaysOnTheGroundInside) {
  start();
  for (int heading = 0; heading < 8; ++heading) {
    SCOPED_TRACE("heading " + std::to_string(heading * 45) + " degrees from +z");
    ::testing::internal::CaptureStderr();
    play();
    const glm::vec2 half = halfGround();
    std::vector<SceneObject*> creatures;
    collectMovers(*scene().findObject(groupPath()), creatures);
    const float a = static_cast<float>(heading) * std::numbers::pi_v<float> / 4.0f;
    game_->queueInput([a](InputState& input) { input.setJoystick({std::sin(a), std::cos(a)}); });
    bool offGround = false;
    for (int f = 0; f < static_cast<int>(60.0f / kFrame_s) && !offGround; ++f) {
      run(1, kFrame_s);
      const glm::vec3 p = player().transform().position();
      offGround = p.y < kBelowGround_m || p.y > kAboveGround_m || std::abs(p.x) > half.x ||
                  std::abs(p.z) > half.y;
      EXPECT_FALSE(offGround) << "the animal at (" << p.x << ", " << p.y << ", " << p.z
                              << ") after " << (f + 1) * kFrame_s << " s";
      for (SceneObject* c : creatures) {
        const glm::vec3 q = c->transform().position();
        if (q.y < kBelowGround_m || std::abs(q.x) > half.x || std::abs(q.z) > half.y) {
          ADD_FAILURE() << c->path() << " off the ground at (" << q.x << ", " << q.y << ", " << q.z
                        << ")";
          offGround = true;
        }
      }
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("BOUNDS"), std::string::npos) << log;
    if (offGround) return;
  }
}

// A creature sent past the edge is sent to the edge's near side: the navmesh ends inside it.
TEST_P(LevelEdges, NoAgentIsSentBeyondTheEdge) {
  start();
  play();
  const glm::vec2 half = halfGround();
  std::vector<SceneObject*> creatures;
  collectMovers(*scene().findObject(groupPath()), creatures);
  const glm::vec3 beyond[] = {{half.x + 12.0f, 0, 0},
                              {-half.x - 12.0f, 0, 5},
                              {0, 0, half.y + 12.0f},
                              {8, 0, -half.y - 3.0f}};
  int agents = 0;
  for (SceneObject* c : creatures) {
    NavMeshAgent* agent = c->getComponent<NavMeshAgent>();
    if (!agent || !agent->onNavMesh()) continue;
    ++agents;
    for (const glm::vec3& far : beyond) {
      agent->setDestination(far);
      const glm::vec3 to = agent->destination();
      EXPECT_TRUE(std::abs(to.x) <= half.x && std::abs(to.z) <= half.y)
          << c->path() << " sent to (" << to.x << ", " << to.z << ")";
    }
  }
  EXPECT_GT(agents, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelEdges, ::testing::Range(0, 10),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// The last guard: whatever drops below the floor anyway (here put there) is back on the ground
// near where it left at the next physics step, and a warning names it.
class FloorGuard : public FlowGame {
 protected:
  void play(int level) {
    start();
    playLevel(level);
    frame();
  }
};

TEST_F(FloorGuard, PutsBackThePlayerAndACreatureThatFellBelowTheFloor) {
  play(2);
  SceneObject& player = *scene().find<GameManager>()->Player[0].get();
  SceneObject& pig = *scene().findObject("Levels/Level2/Pig");
  const LevelBounds& bounds = at<LevelBounds>("Levels/Level2/Bounds");
  for (SceneObject* o : {&player, &pig}) {
    SCOPED_TRACE(o->path());
    const glm::vec3 stood = o->transform().position();
    ::testing::internal::CaptureStderr();
    const glm::vec3 fallen = stood + glm::vec3(0.5f, bounds.floor - 20.0f, 0.5f);
    if (auto* body = o->getComponent<Rigidbody>(); body && !body->isKinematic) {
      body->setPosition(fallen);
    } else {
      o->transform().setPosition(fallen);
    }
    run(3, 0.02f);
    const std::string log = ::testing::internal::GetCapturedStderr();
    const glm::vec3 now = o->transform().position();
    EXPECT_GT(now.y, kBelowGround_m);
    EXPECT_LT(glm::distance(glm::vec2(now.x, now.z), glm::vec2(stood.x, stood.z)), 3.0f);
    EXPECT_NE(log.find("BOUNDS: " + o->path() + " fell below the level's floor"), std::string::npos)
        << log;
  }
}

TEST_F(FloorGuard, PutsBackJustInsideTheEdgeWhatIsFoundPastIt) {
  play(0);
  SceneObject& player = *scene().find<GameManager>()->Player[0].get();
  const LevelBounds& bounds = at<LevelBounds>("Levels/Level0/Bounds");
  ::testing::internal::CaptureStderr();
  player.getComponent<Rigidbody>()->setPosition(glm::vec3(bounds.size.x * 0.5f + 3.0f, 0, 10));
  run(3, 0.02f);
  const std::string log = ::testing::internal::GetCapturedStderr();
  const glm::vec3 now = player.transform().position();
  EXPECT_LT(now.x, bounds.size.x * 0.5f);
  EXPECT_GT(now.x, bounds.size.x * 0.5f - 3.0f);
  EXPECT_NEAR(now.z, 10.0f, 0.5f);
  EXPECT_NE(log.find("was pushed past the level's edge"), std::string::npos) << log;
}

}  // namespace
}  // namespace qv::test
