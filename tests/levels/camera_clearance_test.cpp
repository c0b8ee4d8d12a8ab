#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <ostream>
#include <string>

#include "level/game_manager.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/input/input_state.h"
#include "platform/scene_physics/character_controller.h"
#include "platform/scene_physics/collider.h"
#include "platform/scene_physics/scene_physics.h"
#include "platform/store/progress_store.h"
#include "player/cameras.h"
#include "screens_flow/flow_game.h"

namespace qv::test {
namespace {

// Narrower than this across x or z, a prop is one the view sees past (a trunk, a fence, a well).
constexpr float kSeenPast_m = 2.0f;
// Where the follow camera looks from when it comes in: the middle of the animal's body.
constexpr float kHead_m = 1.0f;
// Faster than the animal runs, slower than a jump cut: more in one frame is a pop.
constexpr float kLargestStep_m = 0.3f;

struct WallRun {
  const char* name;
  int level;
  glm::vec2 from;   // where the animal is put, on the ground
  glm::vec2 stick;  // held for `seconds`, along the wall and a little into it
  float seconds;
  glm::vec2 away;  // then held for 2 s
  bool blocked;    // whether the wall stands in the camera's way on the run
};

void PrintTo(const WallRun& r, std::ostream* os) {
  *os << r.name;
}

// The follow camera's own rule with nothing in the way: `followed` eased towards the place
// behind and above the target.
glm::vec3 follow(const PlayerCamera& camera, const Transform& target, const glm::vec3& followed,
                 float dt_s) {
  const glm::vec3 wanted = target.transformPoint(
      glm::vec3(0.0f, camera.height, camera.followBehind ? -camera.distance : camera.distance));
  return glm::mix(followed, wanted, std::min(dt_s * camera.damping, 1.0f));
}

// The world box of a static box collider at least kSeenPast_m across, if `o` has one.
bool blocksTheView(const SceneObject& o, glm::vec3& min, glm::vec3& max) {
  const BoxCollider* box = o.getComponent<BoxCollider>();
  if (!box || box->isTrigger || !box->hasBody() || box->kind() != BodyKind::Static) return false;
  min = glm::vec3(1e9f);
  max = glm::vec3(-1e9f);
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                         (corner & 4) ? 0.5f : -0.5f);
    const glm::vec3 p = o.transform().transformPoint(box->center + sign * box->size);
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  return max.x - min.x >= kSeenPast_m && max.z - min.z >= kSeenPast_m;
}

// The shipped play scene, the animal put by a wall and run along it with the stick, the follow
// camera watched every frame.
class CameraClearance : public FlowGame, public ::testing::WithParamInterface<WallRun> {
 protected:
  void play(int level) {
    start();
    playLevel(level);
    frame();
  }

  GameManager& game() { return *scene().find<GameManager>(); }
  SceneObject& animal() { return *game().Player[0].get(); }
  SceneObject& cameraObject() { return *game().PlayerCam.get(); }
  PlayerCamera& camera() { return *cameraObject().getComponent<PlayerCamera>(); }
  glm::vec3 cameraAt() { return cameraObject().transform().position(); }
  glm::vec3 headAt() { return animal().transform().position() + glm::vec3(0, kHead_m, 0); }

  void hold(glm::vec2 stick) {
    game_->queueInput([stick](InputState& input) { input.setJoystick(stick); });
  }

  // Whatever static collider wide enough to block the view the camera stands in, by path.
  std::string insideOf(const glm::vec3& p) {
    std::array<SceneObject*, 16> found{};
    const std::size_t n = services().physics->overlapSphere(p, 0.1f, kAllLayers, found);
    for (std::size_t i = 0; i < n; ++i) {
      glm::vec3 min, max;
      if (blocksTheView(*found[i], min, max)) return found[i]->path();
    }
    return {};
  }

  // Frames of `seconds` with the stick held, each checked; `followed` is where the follow alone
  // would have put the camera, kept alongside it. Catching up with a teleported animal, the
  // camera may move fast.
  void watch(glm::vec2 stick, float seconds, glm::vec3& followed, int& pulledFrames,
             bool catchingUp = false) {
    hold(stick);
    const glm::vec3 edge = at<BoxCollider>(groupPath() + "/Terrain").size * 0.5f;
    glm::vec3 last = cameraAt();
    for (int f = 0; f < static_cast<int>(seconds / kDt_s); ++f) {
      run(1);
      followed = follow(camera(), animal().transform(), followed, kDt_s);
      const glm::vec3 c = cameraAt();
      SCOPED_TRACE("after " + std::to_string((f + 1) * kDt_s) + " s, the camera at (" +
                   std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z) +
                   ")");
      ASSERT_LE(std::abs(c.x), edge.x) << "past the level's edge";
      ASSERT_LE(std::abs(c.z), edge.z) << "past the level's edge";
      ASSERT_GT(c.y, 0.0f) << "under the ground";
      ASSERT_EQ(insideOf(c), "");
      // In at once when the way is cut; out, never faster than the animal runs.
      if (!catchingUp && glm::distance(c, headAt()) >= glm::distance(last, headAt()))
        EXPECT_LE(glm::distance(c, last), kLargestStep_m) << "a jump out from the frame before";
      last = c;
      if (c == followed) continue;
      // Pulled in: nearer the head than the followed place, and seen from above, on the same
      // side of the animal.
      ++pulledFrames;
      const glm::vec3 way = followed - headAt();
      const glm::vec3 in = c - headAt();
      EXPECT_LT(glm::length(in), glm::length(way));
      const glm::vec2 wayAcross(way.x, way.z), inAcross(in.x, in.z);
      if (glm::length(inAcross) > 0.05f)
        EXPECT_NEAR(glm::dot(glm::normalize(inAcross), glm::normalize(wayAcross)), 1.0f, 1e-3f);
    }
  }

  std::string groupPath() const { return "Levels/Level" + std::to_string(level_); }
  int level_ = 0;
};

// Along a wall and away from it again: never past the level's edge nor inside a building, the
// moves frame to frame smooth, and once the way is clear exactly where the follow alone puts it.
TEST_P(CameraClearance, AlongAWallTheCameraComesInFrontOfItAndThenBackOutExactly) {
  const WallRun& r = GetParam();
  level_ = r.level;
  play(r.level);
  animal().getComponent<CharacterController>()->teleport(glm::vec3(r.from.x, 0.0f, r.from.y));
  glm::vec3 followed = cameraAt();
  int pulled = 0;
  watch(glm::vec2(0.0f), 2.0f, followed, pulled, true);
  if (HasFatalFailure()) return;
  pulled = 0;
  watch(r.stick, r.seconds, followed, pulled);
  if (HasFatalFailure()) return;
  EXPECT_EQ(pulled > 0, r.blocked) << pulled << " frames pulled in";
  // Away from the wall, then standing still: back out all the way.
  watch(r.away, 2.0f, followed, pulled);
  if (HasFatalFailure()) return;
  watch(glm::vec2(0.0f), 2.0f, followed, pulled);
  EXPECT_EQ(cameraAt(), followed);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, CameraClearance,
    ::testing::Values(WallRun{"Level0SouthHedge", 0, {-30, -57}, {1, -0.3f}, 8, {0, 1}, true},
                      WallRun{"Level0EastHedge", 0, {57, -40}, {0.3f, 1}, 6, {-1, 0}, false},
                      WallRun{"Level0HillSide", 0, {23, -25}, {1, -0.2f}, 1.5f, {0, 1}, true},
                      WallRun{"Level6Building", 6, {13, -25.5f}, {1, -0.3f}, 1.5f, {0, 1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Across open ground, far from anything wide, the camera stands on the follow's own place every
// frame, to the bit: runs recorded before the pull-in replay to the same state.
TEST_F(CameraClearance, InTheOpenTheCameraIsExactlyWhereTheFollowPutsIt) {
  play(0);
  glm::vec3 followed = cameraAt();
  int pulled = 0;
  watch(glm::vec2(-0.6f, 0.8f), 4.0f, followed, pulled);
  EXPECT_EQ(pulled, 0);
}

}  // namespace
}  // namespace qv::test
