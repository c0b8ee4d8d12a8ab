/*
 * Turns the on-screen stick and the jump key into motion of an object's character controller, in
 * two alternative movers that share the same lookup, input and turning helpers. Each mover finds
 * its controller and stick once, before its updates, and then every frame moves the controller,
 * turns the object and carries a vertical speed over to the next frame. Without a controller an
 * update does nothing; without a stick the mover still falls and jumps but gets no sideways push.
 * One mover asks the controller whether it is grounded, the other casts a ray downwards.
 */
#include "player/character_movers.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "base/vocabulary.h"
#include "platform/core/float_math.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/input/input_state.h"
#include "platform/scene_physics/character_controller.h"
#include "platform/scene_physics/scene_physics.h"
#include "platform/ui/fixed_joystick.h"

namespace qv {

namespace {

FixedJoystick* findJoystick(const Scene& scene) {
  SceneObject* stick = scene.findByName(objects::kFixedJoystick);
  return stick ? stick->getComponent<FixedJoystick>() : nullptr;
}

// A missing stick reads as centred, so callers need no null check.
glm::vec2 axesOf(const Ref<FixedJoystick>& stick) {
  const FixedJoystick* s = stick.get();
  return s ? s->axes() : glm::vec2(0.0f);
}

bool jumpPressed(const Services& services) {
  return services.input && services.input->pressed(Key::Jump);
}

// The rotation from `from` towards `to`, turning by at most `maxDegrees`.
glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped; the cap at 1 keeps rounding from pushing acos out of its domain.
  const float cosHalf = std::min(1.0f, std::fabs(glm::dot(from, to)));
  const float angle_deg = glm::degrees(2.0f * fmath::acos(cosHalf));
  // Within reach, the target itself is returned, so the turn ends exactly there without
  // overshooting. Otherwise, 90 degrees apart with a limit of 30, the slerp goes a third of the
  // way.
  if (angle_deg <= maxDegrees || angle_deg == 0.0f) return to;
  return slerp(from, to, maxDegrees / angle_deg);
}

}  // namespace

void CharacterMovement::describe(FieldTableBuilder<CharacterMovement>& t) {
  t.field("controller", &CharacterMovement::controller, "own character controller")
      .field("playerVelocity", &CharacterMovement::playerVelocity,
             "units per second; the vertical part carries jumps and falls")
      .field("fixedjoystick", &CharacterMovement::fixedjoystick, "the stick on \"Fixed Joystick\"")
      .field("groundedPlayer", &CharacterMovement::groundedPlayer, "stood on the ground this frame")
      .field("playerSpeed", &CharacterMovement::playerSpeed, "units per second")
      .field("jumpHeight", &CharacterMovement::jumpHeight, "units")
      .field("gravityValue", &CharacterMovement::gravityValue, "units per second squared");
}

void CharacterMovement::onCreate() {
  controller = object().getComponent<CharacterController>();
  fixedjoystick = findJoystick(scene());
}

void CharacterMovement::onUpdate() {
  CharacterController* c = controller.get();
  if (!c) return;
  const float dt_s = time().deltaTime_s;
  groundedPlayer = c->isGrounded();
  // Only downward speed is cleared: otherwise gravity would pile up while standing, and clearing
  // upward speed too could cut off a jump that has just begun.
  if (groundedPlayer && playerVelocity.y < 0.0f) playerVelocity.y = 0.0f;

  const glm::vec2 stick = axesOf(fixedjoystick);
  const glm::vec3 move(stick.x, 0.0f, stick.y);
  c->move(move * dt_s * playerSpeed);
  // A centred stick gives no direction to look along, so the last heading stays.
  if (move != glm::vec3(0.0f)) transform().setRotation(lookRotation(move));

  // The root is real only while gravityValue is zero or negative and jumpHeight is not negative.
  if (jumpPressed(services()) && groundedPlayer)
    playerVelocity.y += std::sqrt(jumpHeight * -3.0f * gravityValue);
  playerVelocity.y += gravityValue * dt_s;
  c->move(playerVelocity * dt_s);
}

void CharacterMovement1::describe(FieldTableBuilder<CharacterMovement1>& t) {
  t.field("speed", &CharacterMovement1::speed,
          "stick scale: full deflection moves 2 × speed units per second")
      .field("rotation", &CharacterMovement1::rotation, "degrees per second")
      .field("gravity", &CharacterMovement1::gravity, "current vertical speed, units per second")
      .field("jump", &CharacterMovement1::jump, "take-off speed, units per second")
      .field("player", &CharacterMovement1::player, "own character controller, found at start")
      .field("groundDistance", &CharacterMovement1::groundDistance,
             "units from the origin to the ground when standing, set at start")
      .field("dr", &CharacterMovement1::dr, "wanted heading, degrees about +Y")
      .field("fixedjoystick", &CharacterMovement1::fixedjoystick,
             "the stick on \"Fixed Joystick\", found at start");
}

void CharacterMovement1::onStart() {
  player = object().getComponent<CharacterController>();
  // Half the height of the bounds, measured once; a controller resized later keeps the old
  // distance.
  if (const CharacterController* c = player.get()) groundDistance = c->bounds().extents().y;
  fixedjoystick = findJoystick(scene());
}

void CharacterMovement1::onUpdate() {
  CharacterController* c = player.get();
  if (!c) return;
  const float dt_s = time().deltaTime_s;
  const glm::vec2 stick = axesOf(fixedjoystick);
  const float h = stick.x * speed;
  const float v = stick.y * speed;
  // A sideways push asks for h × 90 degrees (900 at full deflection, which is 180); any push
  // forward or back overrides it.
  if (h != 0.0f) dr = h * 90.0f;
  // With h = 5 and v = 0, dr is 450, the same heading as 90; with v = 3 as well it ends at 0. A
  // centred stick leaves dr alone, so a turn already begun still finishes.
  if (v < 0.0f) dr = 180.0f;
  if (v > 0.0f) dr = 0.0f;
  Transform& tf = transform();
  tf.setRotation(
      rotateTowards(tf.rotation(), quatFromEulerDegrees({0.0f, dr, 0.0f}), rotation * dt_s));

  // The factor 2 is this mover's tuning: full deflection covers 2 × speed units a second.
  c->move(glm::vec3(h, gravity, v) * dt_s * 2.0f);

  // Checked after the move, so the vertical speed set below first takes effect next frame. The
  // extra 0.1 lets the ray reach ground slightly below the feet: a groundDistance of 1 casts 1.1.
  const ScenePhysics* physics = services().physics;
  const bool grounded = physics && physics->raycast(tf.position(), glm::vec3(0.0f, -1.0f, 0.0f),
                                                    groundDistance + 0.1f);
  if (grounded) {
    gravity = jumpPressed(services()) ? jump : 0.0f;
  } else {
    // Falls at three times the world's gravity, for a snappy arc.
    gravity += (physics ? physics->gravity().y : 0.0f) * 3.0f * dt_s;
  }
}

}  // namespace qv
