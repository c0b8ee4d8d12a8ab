/*
 * Carries the settings of a Rigidbody to whatever moves its object: a dynamic body in the physics
 * world, or a CharacterController that stepCharacter pushes along. onActivated makes the link when
 * the other side is already there, and the setters work through it. velocity_ holds the velocity
 * while there is no dynamic body to ask, so velocity() and setVelocity() also work before a body
 * exists.
 */
#include "platform/scene_physics/rigidbody.h"

#include "platform/scene_physics/character_controller.h"
#include "platform/scene_physics/collider.h"
#include "platform/scene_physics/scene_physics.h"

namespace qv {

void Rigidbody::describe(FieldTableBuilder<Rigidbody>& t) {
  t.field("mass", &Rigidbody::mass, "kg")
      .field("useGravity", &Rigidbody::useGravity, "gravity pulls the body")
      .field("isKinematic", &Rigidbody::isKinematic, "follows the object's transform, not forces")
      .field("drag", &Rigidbody::drag, "1/s; velocity is divided by 1 + drag x step each step")
      .field("angularDrag", &Rigidbody::angularDrag, "1/s, for spin")
      .field("freezePositionX", &Rigidbody::freezePositionX, "world X position held")
      .field("freezePositionY", &Rigidbody::freezePositionY, "world Y position held")
      .field("freezePositionZ", &Rigidbody::freezePositionZ, "world Z position held")
      .field("freezeRotationX", &Rigidbody::freezeRotationX, "no turning about world X")
      .field("freezeRotationY", &Rigidbody::freezeRotationY, "no turning about world Y")
      .field("freezeRotationZ", &Rigidbody::freezeRotationZ, "no turning about world Z");
}

void Rigidbody::onActivated() {
  // Whichever of the body and this component comes alive second links the two.
  if (CharacterController* cc = object().getComponent<CharacterController>()) {
    character_ = cc;
    // ScenePhysics finds the driver through this field and steps the character only when it is
    // set.
    cc->driver_ = this;
  } else if (Collider* c = object().getComponent<Collider>(); c && c->hasBody()) {
    collider_ = c;
    c->applyRigidbody(*this);
  }
}

bool Rigidbody::drivesCharacter() const {
  return character_.get() != nullptr;
}

namespace {

// The dynamic body behind a Rigidbody, when it has one in a world.
Collider* dynamicBody(const Ref<Collider>& ref) {
  Collider* c = ref.get();
  // A kinematic body yields null, so for it the setters below change only the stored fields.
  return c && c->hasBody() && c->kind() == BodyKind::Dynamic ? c : nullptr;
}

}  // namespace

glm::vec3 Rigidbody::velocity() const {
  if (Collider* c = dynamicBody(collider_)) {
    return c->physics_->world().linearVelocity(c->body());
  }
  return velocity_;
}

void Rigidbody::setVelocity(const glm::vec3& velocity) {
  velocity_ = velocity;
  if (Collider* c = dynamicBody(collider_))
    c->physics_->world().setLinearVelocity(c->body(), velocity);
}

void Rigidbody::setUseGravity(bool on) {
  useGravity = on;
  if (Collider* c = dynamicBody(collider_)) c->physics_->world().setUseGravity(c->body(), on);
}

void Rigidbody::setDrag(float value) {
  drag = value;
  if (Collider* c = dynamicBody(collider_))
    c->physics_->world().setDrag(c->body(), drag, angularDrag);
}

FreezeFlags Rigidbody::freeze() const {
  return {freezePositionX, freezePositionY, freezePositionZ,
          freezeRotationX, freezeRotationY, freezeRotationZ};
}

void Rigidbody::setFreeze(const FreezeFlags& f) {
  freezePositionX = f.positionX;
  freezePositionY = f.positionY;
  freezePositionZ = f.positionZ;
  freezeRotationX = f.rotationX;
  freezeRotationY = f.rotationY;
  freezeRotationZ = f.rotationZ;
  if (Collider* c = dynamicBody(collider_)) c->physics_->world().setFreeze(c->body(), f);
  // velocity() answers from velocity_ when there is no dynamic body, so a frozen axis has to read
  // zero at once, not only after the next stepCharacter.
  if (f.positionX) velocity_.x = 0.0f;
  if (f.positionY) velocity_.y = 0.0f;
  if (f.positionZ) velocity_.z = 0.0f;
}

void Rigidbody::setPosition(const glm::vec3& position) {
  if (CharacterController* cc = character_.get()) {
    cc->teleport(position);
    return;
  }
  transform().setPosition(position);
  Collider* c = collider_.get();
  if (c && c->hasBody()) {
    PhysicsWorld& w = c->physics_->world();
    w.setPosition(c->body(), transform().position());
    // syncBeforeStep compares this with the transform exactly; a stale value would make it place a
    // dynamic body a second time.
    c->syncedPosition_ = transform().position();
    if (c->kind() == BodyKind::Kinematic) {
      // Otherwise the target set last step would drag it back through the step.
      w.setKinematicTarget(c->body(), c->syncedPosition_, transform().rotation());
    }
  }
}

void Rigidbody::stepCharacter(CharacterController& controller, const glm::vec3& gravity, float dt) {
  if (isKinematic) return;
  // On the ground a body at rest or sinking gets no gravity, so fall speed does not build up. An
  // upward velocity gets it even while grounded, so a jump slows from its first step: 5 up with
  // gravity -10 and dt 0.02 becomes 4.8.
  if (useGravity && !(controller.isGrounded() && velocity_.y <= 0.0f)) velocity_ += gravity * dt;
  // Dividing keeps the direction for any drag of zero or more: drag 2 and dt 0.02 turn 5.2 into 5.
  velocity_ /= 1.0f + drag * dt;
  // Comes after gravity, which would otherwise put a little motion back into a frozen axis each
  // step.
  if (freezePositionX) velocity_.x = 0.0f;
  if (freezePositionY) velocity_.y = 0.0f;
  if (freezePositionZ) velocity_.z = 0.0f;
  controller.move(velocity_ * dt);
  // Landing ends the fall; what a blocking wall does to the rest is the slide the move made.
  if (controller.isGrounded() && velocity_.y < 0.0f) velocity_.y = 0.0f;
}

}  // namespace qv
