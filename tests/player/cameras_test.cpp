/*
 * Drives three camera components through runtime frames and checks the position and orientation
 * they leave on the camera object. The fixture builds a scene of two objects, a target at (10, 0,
 * 5) facing +X and a camera carrying the component under test. A test loads that scene, sets the
 * component's fields and then steps the runtime, so the frame length it passes decides how far the
 * camera gets.
 */
#include "player/cameras.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "base/game_globals.h"
#include "platform/core/runtime.h"
#include "platform/core/services.h"
#include "platform/engine/engine_frame.h"

namespace qv {
namespace {

// Members stand in dependency order: hooks takes services, and the runtime's factory calls build
// with services in hand. Destruction runs the other way, so the runtime goes first, while all it
// uses still exists.
struct CameraScene : ::testing::Test {
  Services services;
  EngineFrame hooks{services};
  std::function<void(Scene&)> build;
  Runtime runtime{[this](const std::string& name, const Clock& clock, std::string&) {
                    auto s = std::make_unique<Scene>(name, clock, &services);
                    build(*s);
                    return s;
                  },
                  hooks};
  SceneObject* target = nullptr;
  SceneObject* camera = nullptr;

  // The registry is shared by the whole test program, so the types are added only when absent; one
  // name answers for all three, which are registered together.
  static void SetUpTestSuite() {
    if (!componentRegistry().find("PlayerCamera")) {
      componentRegistry().add<PlayerCamera>("PlayerCamera", order::kCamera);
      componentRegistry().add<CameraRotate>("CameraRotate", order::kCamera);
      componentRegistry().add<MinimapCam>("MinimapCam", order::kCamera);
    }
  }

  // build has to run before applyPendingLoad returns, because made is dereferenced straight after
  // it.
  template <class T>
  T& load() {
    T* made = nullptr;
    build = [&](Scene& s) {
      target = &s.createObject("target");
      target->transform().setPosition({10, 0, 5});
      target->transform().setEulerAngles({0, 90, 0});  // facing +X
      camera = &s.createObject("camera");
      made = &s.addComponent<T>(*camera);
    };
    runtime.requestLoad("Test");
    runtime.applyPendingLoad();
    return *made;
  }
};

bool near(const glm::vec3& a, const glm::vec3& b) {
  return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

TEST_F(CameraScene, LongFrameLandsTheFollowCameraExactlyOnItsWantedPlace) {
  auto& follow = load<PlayerCamera>();
  follow.target = target;
  follow.distance = 8.5f;
  follow.height = 4.5f;
  // The product is 1.25, yet the camera must stop at (1.5, 4.5, 5) and not overshoot, so the
  // factor has to be capped at 1.
  runtime.frame(0.25f);  // 0.25 s x damping 5 >= 1
  // Behind a target that faces +X is toward -X.
  EXPECT_TRUE(near(camera->transform().position(), {10 - 8.5f, 4.5f, 5}));
  follow.followBehind = false;
  runtime.frame(0.25f);
  EXPECT_TRUE(near(camera->transform().position(), {10 + 8.5f, 4.5f, 5}));
}

TEST_F(CameraScene, ShortFramesCloseTheGapByDampingAndWithoutSmoothingLookStraightAtTheTarget) {
  auto& follow = load<PlayerCamera>();
  follow.target = target;
  follow.smoothRotation = false;
  camera->transform().setPosition({0, 0, 0});
  // From the origin, a tenth of the way to (7, 3, 5) is (0.7, 0.3, 0.5). Both 3s are the
  // component's default distance and height, which this test leaves alone.
  runtime.frame(0.02f);  // factor 0.1 of the way
  const glm::vec3 wanted{10 - 3.0f, 3.0f, 5};
  EXPECT_TRUE(near(camera->transform().position(), wanted * 0.1f));
  const glm::vec3 toTarget =
      glm::normalize(target->transform().position() - camera->transform().position());
  EXPECT_TRUE(near(camera->transform().forward(), toTarget));
}

TEST_F(CameraScene, OrbitTurnsPerPhysicsStepWhateverTheFrameRate) {
  auto& orbit = load<CameraRotate>();
  orbit.target = target;
  camera->transform().setPosition({10, 6, -5});              // 10 units from the target's axis
  // A frame spans about 1.67 steps of 0.02 s, so some frames run one step and others two. The
  // angle tolerance below is far smaller than one step's 1.25 degrees, so a single lost or extra
  // step fails.
  for (int i = 0; i < 30; ++i) runtime.frame(1.0f / 30.0f);  // 1 s: 50 steps of 1.25 degrees
  const glm::vec3 offset = camera->transform().position() - target->transform().position();
  EXPECT_NEAR(glm::length(glm::vec2(offset.x, offset.z)), 10.0f, 1e-3f);
  EXPECT_NEAR(offset.y, 6.0f, 1e-4f);
  // The orbit starts at 180 degrees and ends at 242.5, which atan2 reports as -117.5. The
  // difference is then -297.5; adding 720 and taking the remainder by 360 brings it back to 62.5.
  const float turned = glm::degrees(std::atan2(offset.x, offset.z) - std::atan2(0.0f, -10.0f));
  // Positive degrees turn +Z toward +X, the same sense as a positive yaw.
  EXPECT_NEAR(std::fmod(turned + 720.0f, 360.0f), 62.5f, 0.05f);
}

TEST_F(CameraScene, OrbitComesUpBesideTheTargetWhereverItHasWandered) {
  auto& orbit = load<CameraRotate>();
  orbit.target = target;
  // The target moves while the camera is inactive, and no frame runs before the first checks, so
  // activation itself must place and aim the camera.
  camera->setActive(false);
  target->transform().setPosition({-70, 0, 80});  // far from where the level began
  camera->setActive(true);
  EXPECT_TRUE(near(camera->transform().position(), glm::vec3(-70, 0, 80) + orbit.offset));
  const glm::vec3 toTarget =
      glm::normalize(target->transform().position() - camera->transform().position());
  EXPECT_TRUE(near(camera->transform().forward(), toTarget));
  runtime.frame(0.02f);  // one step: circling the target, at the same distance
  const glm::vec3 offset = camera->transform().position() - target->transform().position();
  EXPECT_NEAR(glm::length(offset), glm::length(orbit.offset), 1e-3f);
}

TEST_F(CameraScene, MinimapCameraFollowsTheMeshOfThePlayedAnimal) {
  auto& minimap = load<MinimapCam>();
  // Two animals whose objects never turn; only their meshes do.
  SceneObject& other = runtime.scene()->createObject("other");
  SceneObject& otherMesh = runtime.scene()->createObject("otherMesh");
  otherMesh.setParent(&other);
  SceneObject& mesh = runtime.scene()->createObject("mesh");
  mesh.setParent(target);
  // The fixture's 90 degree yaw is cleared so that the mesh's local rotation is also its world
  // rotation. A camera that read the parent's heading would have +Z as its up and fail below.
  target->transform().setEulerAngles({0, 0, 0});
  mesh.transform().setLocalRotation(quatFromEulerDegrees({0, -90, 0}));  // facing -X
  minimap.PlayerMeshes = {&otherMesh, &mesh};
  // The count picks the entry of PlayerMeshes, here index 1. It is a global, so it goes back to 0
  // before the checks and later tests start from the first entry.
  InAppurchaseGlobals::count = 1;
  runtime.frame(0.02f);  // the camera starts, then follows
  InAppurchaseGlobals::count = 0;
  EXPECT_EQ(minimap.player.get(), &mesh);
  EXPECT_TRUE(near(camera->transform().up(), {-1, 0, 0}));  // the mesh's forward is up on the map
}

TEST_F(CameraScene, MinimapCameraLooksDownTurnedWithThePlayersHeading) {
  auto& minimap = load<MinimapCam>();
  minimap.player = target;
  camera->transform().setPosition({0, 50, 0});
  runtime.frame(0.02f);
  EXPECT_TRUE(near(camera->transform().forward(), {0, -1, 0}));
  // Looking straight down leaves the roll open, so up is what proves the heading was used.
  EXPECT_TRUE(near(camera->transform().up(), {1, 0, 0}));  // the player's forward is up on the map
  EXPECT_TRUE(near(camera->transform().position(), {0, 50, 0}));
}

}  // namespace
}  // namespace qv
