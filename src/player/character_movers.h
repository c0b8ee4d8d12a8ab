#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component_type.h"

namespace qv {

class CharacterController;
class FixedJoystick;

// A generic joystick mover whose jump reaches `jumpHeight`: the stick moves the controller over
// the ground and turns the object to face the way it goes.
class CharacterMovement final : public Component {
 public:
  Ref<CharacterController> controller;
  glm::vec3 playerVelocity{0.0f};  // units per second; only the vertical part is used
  Ref<FixedJoystick> fixedjoystick;
  bool groundedPlayer = false;
  float playerSpeed = 2.0f;     // units per second at full deflection
  float jumpHeight = 1.0f;      // units
  float gravityValue = -9.81f;  // units per second squared

  static void describe(FieldTableBuilder<CharacterMovement>& t);
  void onCreate() override;
  void onUpdate() override;
};

// A generic joystick mover that turns at a limited rate towards a heading chosen from the stick
// and jumps with a fixed take-off speed.
class CharacterMovement1 final : public Component {
 public:
  float speed = 10.0f;
  float rotation = 360.0f;  // degrees per second
  float gravity = 0.0f;     // current vertical speed, units per second
  float jump = 7.0f;        // take-off speed, units per second
  Ref<CharacterController> player;
  float groundDistance = 0.0f;  // units from the origin down to the bottom of the controller
  float dr = 0.0f;              // wanted heading, degrees about +Y
  Ref<FixedJoystick> fixedjoystick;

  static void describe(FieldTableBuilder<CharacterMovement1>& t);
  void onStart() override;
  void onUpdate() override;
};

}  // namespace qv
