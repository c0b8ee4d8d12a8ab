#pragma once

#include "platform/core/component_type.h"
#include "platform/physics/physics_types.h"
#include "platform/scene_physics/object_mover.h"

namespace qv {

class Rigidbody;
class ScenePhysics;

// An upright capsule moved by code. move() happens at once, outside the physics step: it slides
// along what blocks it, updates the object's transform and reports every collider it hit to the
// components of its own object (onControllerHit) before it returns. The capsule takes part in
// trigger contacts and in collisions with kinematic bodies at the steps. Setting the object's
// position teleports it; the next move or step picks the new place up.
class CharacterController final : public Component, public ObjectMover {
 public:
  glm::vec3 center{0.0f};  // capsule centre from the object's origin, local units
  float radius = 0.5f;
  float height = 2.0f;       // caps included
  float stepOffset = 0.3f;   // highest step climbed, world units
  float slopeLimit = 45.0f;  // degrees

  static void describe(FieldTableBuilder<CharacterController>& t);

  ~CharacterController() override;

  void move(const glm::vec3& displacement);
  bool isGrounded() const;
  // World-space box round the capsule.
  Bounds bounds() const;
  // Places the object and its capsule at a world position now.
  void teleport(const glm::vec3& position);

  void onActivated() override;
  void onDeactivated() override;

 private:
  friend class ScenePhysics;
  friend class Rigidbody;

  void makeCharacter(ScenePhysics& physics);
  // Picks up a position set on the transform since the controller last placed it.
  void followTransform();

  ScenePhysics* physics_ = nullptr;
  CharacterId character_;
  bool enabledInWorld_ = false;
  std::size_t slot_ = 0;
  glm::vec3 placedAt_{0.0f};
  Ref<Rigidbody> driver_;
};

}  // namespace qv
