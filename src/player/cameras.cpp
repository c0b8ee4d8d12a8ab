#include "player/cameras.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "base/activation.h"
#include "base/game_globals.h"

namespace qv {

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
  transform().setPosition(glm::mix(transform().position(), wanted, move));
  const glm::vec3 up = goal.up();
  if (smoothRotation) {
    const glm::quat look = lookRotation(goal.position() - transform().position(), up);
    const float turn = std::min(dt * rotationDamping, 1.0f);
    transform().setRotation(slerp(transform().rotation(), look, turn));
  } else {
    transform().lookAt(goal.position(), up);
  }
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
    transform().rotateAround(t->transform().position(), glm::vec3(0, 1, 0), speed);
  }
}

void MinimapCam::describe(FieldTableBuilder<MinimapCam>& t) {
  t.field("player", &MinimapCam::player)
      .field("PlayerMeshes", &MinimapCam::PlayerMeshes, "by character index");
}

void MinimapCam::onStart() {
  if (SceneObject* mesh = at(PlayerMeshes, InAppurchaseGlobals::count).get()) player = mesh;
}

void MinimapCam::onAfterUpdate() {
  if (SceneObject* p = player.get()) {
    transform().setEulerAngles(glm::vec3(90.0f, p->transform().eulerAngles().y, 0.0f));
  }
}

}  // namespace qv
