#pragma once

#include "platform/core/component_type.h"
#include "platform/physics/physics_types.h"
#include "platform/scene_physics/object_mover.h"

namespace qv {

class CharacterController;
class Collider;

// Mass and motion of the object's collider. A dynamic body writes its pose back to the object after
// every step; a kinematic one follows the object's transform. On an object with a
// CharacterController the Rigidbody drives the controller instead: every step the controller is
// moved by velocity × step (gravity added while airborne), so setVelocity steers it, and the moves'
// hits reach the object's components as controller hits.
//
// The fields are read when the body is made; at run time use the setters, which reach the body.
class Rigidbody final : public Component, public ObjectMover {
 public:
  float mass = 1.0f;  // kg
  bool useGravity = true;
  bool isKinematic = false;
  float drag = 0.0f;  // 1/s: velocity is divided by (1 + drag × step) each step
  float angularDrag = 0.05f;
  bool freezePositionX = false;
  bool freezePositionY = false;
  bool freezePositionZ = false;
  bool freezeRotationX = false;
  bool freezeRotationY = false;
  bool freezeRotationZ = false;

  static void describe(FieldTableBuilder<Rigidbody>& t);

  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& velocity);
  void setUseGravity(bool on);
  void setDrag(float drag);
  FreezeFlags freeze() const;
  void setFreeze(const FreezeFlags& freeze);
  void setFreezeAll() { setFreeze(FreezeFlags::all()); }
  // Moves the object and its body at once, keeping the velocity.
  void setPosition(const glm::vec3& position);

  bool drivesCharacter() const;

  void onActivated() override;

 private:
  friend class Collider;
  friend class CharacterController;
  friend class ScenePhysics;

  void stepCharacter(CharacterController& controller, const glm::vec3& gravity, float dt);

  Ref<Collider> collider_;
  Ref<CharacterController> character_;
  glm::vec3 velocity_{0.0f};  // for a character-driven or not yet made body
};

}  // namespace qv
