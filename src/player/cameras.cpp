#include "player/cameras.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "base/activation.h"
#include "base/game_globals.h"
#include "platform/core/services.h"
#include "platform/scene_physics/scene_physics.h"

namespace qv {

namespace {

// The pull-in looks from the middle of the animal's body, on its capsule's axis (the capsule is
// 0.5 m round and 2 m tall), so the sphere it sweeps starts clear of a wall the animal leans on,
// and a ledge or ramp that would hide the animal's body from the camera blocks the sweep too:
// from higher up, the sweep passed over a ramp's edge the animal stood against, and the camera
// saw only the ramp.
constexpr float kSightHeight_m = 1.0f;
// Wide enough that the near plane (0.3 m ahead, up to 0.4 m across at 21:9) stays out of what
// the camera stands before.
constexpr float kCameraRadius_m = 0.3f;
constexpr float kWallGap_m = 0.05f;
// Only the level's own frame blocks the view: its ground, edges, buildings, hills and large
// rocks. A trunk, a fence, a well, hay or a car is narrower than this and seen past; creatures,
// hazards and the animal itself move and are never static.
constexpr SweepFilter kViewBlockers{kAllLayers, true, 2.0f};
constexpr float kRiseShare = 0.5f;
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// The way back out: a share of what is left per second, no faster than the animal runs and no
// slower than a floor, so the camera gets all the way back.
constexpr float kEaseOutRate = 3.0f;
constexpr float kEaseOutFloor_mps = 1.0f;
constexpr float kEaseOutCeiling_mps = 8.0f;

}  // namespace

void PlayerCamera::describe(FieldTableBuilder<PlayerCamera>& t) {
  t.field("target", &PlayerCamera::target)
      .field("distance", &PlayerCamera::distance, "world units")
      .field("height", &PlayerCamera::height, "world units")
      .field("damping", &PlayerCamera::damping, "per second")
      .field("smoothRotation", &PlayerCamera::smoothRotation)
      .field("followBehind", &PlayerCamera::followBehind)
      .field("rotationDamping", &PlayerCamera::rotationDamping, "per second")
      .field("Obstruction", &PlayerCamera::Obstruction)
      .field("zoomSpeed", &PlayerCamera::zoomSpeed);
}

void PlayerCamera::onAfterUpdate() {
  SceneObject* t = target.get();
  if (!t) return;
  const Transform& goal = t->transform();
  const float dt = time().deltaTime_s;
  const glm::vec3 wanted =
      goal.transformPoint(glm::vec3(0.0f, height, followBehind ? -distance : distance));
  const float move = std::min(dt * damping, 1.0f);
  // Moved by anything else (the scene, a script, the first frame), the camera follows on from
  // there.
  if (transform().position() != placed_) followed_ = transform().position();
  followed_ = glm::mix(followed_, wanted, move);
  transform().setPosition(
      clearOfWalls(goal.position() + glm::vec3(0.0f, kSightHeight_m, 0.0f), dt));
  placed_ = transform().position();
  const glm::vec3 up = goal.up();
  if (smoothRotation) {
    const glm::quat look = lookRotation(goal.position() - transform().position(), up);
    const float turn = std::min(dt * rotationDamping, 1.0f);
    transform().setRotation(slerp(transform().rotation(), look, turn));
  } else {
    transform().lookAt(goal.position(), up);
  }
}

glm::vec3 PlayerCamera::clearOfWalls(const glm::vec3& head, float dt_s) {
  const glm::vec3 way = followed_ - head;
  const float length = glm::length(way);
  const ScenePhysics* physics = services().physics;
  if (!physics || !(length > 0.0f)) {
    reach_m_ = std::numeric_limits<float>::infinity();
    return followed_;
  }
  float clear = length;
  if (const auto hit = physics->sweepSphere(head, kCameraRadius_m, way, length, kViewBlockers))
    clear = std::max(hit->distance - kWallGap_m, 0.0f);
  if (clear < reach_m_) {
    // In at once: a frame inside a wall shows the player nothing but the wall.
    reach_m_ = clear;
  } else {
    const float speed =
        std::clamp((clear - reach_m_) * kEaseOutRate, kEaseOutFloor_mps, kEaseOutCeiling_mps);
    const float step = speed * dt_s;
    reach_m_ = std::min(reach_m_ + step, clear);
  }
  if (reach_m_ >= length) {
    reach_m_ = std::numeric_limits<float>::infinity();
    return followed_;
  }
  // What the camera gives up in distance it half makes up in height, where nothing is above it,
  // so that up against a wall it looks down over the animal at the ground around it rather than
  // at its back from close by.
  const glm::vec3 in = head + way * (reach_m_ / length);
  float lift = (length - reach_m_) * kRiseShare;
  if (const auto hit = physics->sweepSphere(in, kCameraRadius_m, kUp, lift, kViewBlockers))
    lift = std::max(hit->distance - kWallGap_m, 0.0f);
  return in + kUp * lift;
}

void CameraRotate::describe(FieldTableBuilder<CameraRotate>& t) {
  t.field("target", &CameraRotate::target)
      .field("speed", &CameraRotate::speed, "degrees per physics step")
      .field("offset", &CameraRotate::offset, "world units from the target");
}

void CameraRotate::onActivated() {
  if (SceneObject* t = target.get()) {
    const glm::vec3 at = t->transform().position();
    transform().setPosition(at + offset);
    transform().lookAt(at, glm::vec3(0, 1, 0));
  }
}

void CameraRotate::onPhysicsStep() {
  if (SceneObject* t = target.get()) {
    // The pivot is read afresh each step but the camera is not carried along with it, so the
    // starting offset only holds its length while the target stands still. At 1.25 degrees a full
    // circle takes 288 steps.
    transform().rotateAround(t->transform().position(), glm::vec3(0, 1, 0), speed);
  }
}

void MinimapCam::describe(FieldTableBuilder<MinimapCam>& t) {
  t.field("player", &MinimapCam::player)
      .field("PlayerMeshes", &MinimapCam::PlayerMeshes, "by character index");
}

void MinimapCam::onStart() {
  // An empty entry at the chosen index leaves `player` as the scene set it.
  if (SceneObject* mesh = at(PlayerMeshes, InAppurchaseGlobals::count).get()) player = mesh;
}

void MinimapCam::onAfterUpdate() {
  if (SceneObject* p = player.get()) {
    // Only the yaw is copied, so a player that pitches or rolls does not tilt the map.
    transform().setEulerAngles(glm::vec3(90.0f, p->transform().eulerAngles().y, 0.0f));
  }
}

}  // namespace qv
