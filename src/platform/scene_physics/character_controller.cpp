/*
 * Binds a capsule in the physics world to a scene object and keeps their positions in step. The
 * first successful activation creates the capsule; later ones only enable it again. placedAt_
 * holds the position last shared by both sides, and followTransform compares the transform with it
 * to notice moves made by other code. move() does that check first, then lets the world move the
 * capsule, writes the result back to the transform and reports the hits.
 */
#include "platform/scene_physics/character_controller.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/scene_physics/object_ids.h"
#include "platform/scene_physics/rigidbody.h"
#include "platform/scene_physics/scene_physics.h"

namespace qv {

void CharacterController::describe(FieldTableBuilder<CharacterController>& t) {
  t.field("center", &CharacterController::center,
          "capsule centre from the object's origin, local units")
      .field("radius", &CharacterController::radius, "world units")
      .field("height", &CharacterController::height, "world units, caps included")
      .field("stepOffset", &CharacterController::stepOffset, "highest step climbed, world units")
      .field("slopeLimit", &CharacterController::slopeLimit, "steepest slope walked up, degrees");
}

CharacterController::~CharacterController() {
  if (physics_) physics_->withdraw(*this);
}

void CharacterController::onActivated() {
  if (physics_) {
    physics_->world().setEnabled(character_, true);
    enabledInWorld_ = true;
    // The object may have been moved while the capsule was disabled, so the new place is handed
    // over now.
    followTransform();
    return;
  }
  if (ScenePhysics* physics = services().physics) makeCharacter(*physics);
}

void CharacterController::onDeactivated() {
  if (!physics_) return;
  if (object().destroyed()) {
    physics_->withdraw(*this);
    return;
  }
  physics_->world().setEnabled(character_, false);
  enabledInWorld_ = false;
}

void CharacterController::makeCharacter(ScenePhysics& physics) {
  CharacterDesc desc;
  desc.radius = radius;
  desc.height = height;
  desc.centre = center;
  desc.stepOffset_m = stepOffset;
  desc.slopeLimit_deg = slopeLimit;
  desc.userId = userIdOf(object());
  desc.position = transform().position();
  // Checked before the cast below, where -1 would become 4294967295. Both early returns skip
  // enlist, so move() does nothing, isGrounded() is false and the next activation tries again.
  if (object().layer() < 0) {
    logWarning("PHYSICS", object().path() + ": layer " + std::to_string(object().layer()) +
                              " is out of range; the controller takes no part");
    return;
  }
  desc.layer = static_cast<std::uint32_t>(object().layer());
  try {
    character_ = physics.world().createCharacter(desc);
  } catch (const PhysicsError& e) {
    logWarning("PHYSICS", object().path() + ": " + e.what() + "; the controller takes no part");
    return;
  }
  enabledInWorld_ = true;
  placedAt_ = desc.position;
  physics.enlist(*this);
  // Colliders on this object make no body, so its Rigidbody is tied to the controller here instead
  // of to a collider.
  if (Rigidbody* rb = object().getComponent<Rigidbody>()) {
    driver_ = rb;
    rb->character_ = this;
  }
}

void CharacterController::followTransform() {
  const glm::vec3 p = transform().position();
  // An exact comparison works because the stored value came from transform().position() too, not
  // from separate arithmetic.
  if (p == placedAt_) return;
  physics_->world().setPosition(character_, p);
  placedAt_ = p;
}

void CharacterController::move(const glm::vec3& displacement) {
  if (!physics_ || !enabledInWorld_) return;
  // A position set since the last move counts first: with the object placed at x = 10, a
  // displacement of 1 along x aims for 11, wherever the capsule was before.
  followTransform();
  PhysicsWorld& world = physics_->world();
  const CharacterMove result = world.move(character_, displacement);
  transform().setPosition(world.position(character_));
  // Read back, so a parent's rounding does not look like a teleport next time.
  placedAt_ = transform().position();
  for (UserId id : result.hits()) {
    // Destruction is deferred, so this object outlives a handler that destroys it.
    if (object().destroyed()) return;
    SceneObject* other = objectOf(id);
    // A handler called earlier in this loop may have destroyed the other object, so each one is
    // looked up and checked just before its own call.
    if (!other || other->destroyed()) continue;
    scene().dispatchContact(Callback::ControllerHit, object(), *other);
  }
}

void CharacterController::teleport(const glm::vec3& position) {
  transform().setPosition(position);
  if (physics_) followTransform();
}

bool CharacterController::isGrounded() const {
  return physics_ && enabledInWorld_ && physics_->world().grounded(character_);
}

Bounds CharacterController::bounds() const {
  if (physics_) return physics_->world().bounds(character_);
  // Before the capsule exists the box comes from the fields: at the origin, with radius 0.5,
  // height 2 and a zero center, it runs from (-0.5, -1, -0.5) to (0.5, 1, 0.5).
  const glm::vec3 c = transform().position() + center;
  const glm::vec3 half(radius, height * 0.5f, radius);
  return {c - half, c + half};
}

}  // namespace qv
