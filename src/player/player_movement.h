#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>

#include "platform/animation/animator_controller.h"
#include "platform/core/component_type.h"
#include "player/movement_tables.h"

namespace qv {

class AnimatorComponent;
class CharacterController;
class FixedJoystick;
class LevelControl;
class PlayerButton;
class PlayerCollision;
class Rigidbody;

// What both movement components share: the references they find once, the joystick, the
// per-frame animation inputs and applying a table row to the mesh's animator.
class PlayerMovementBase : public Component {
 public:
  Ref<CharacterController> m_Controller;
  Ref<Component> m_animation;         // a legacy animation component; this engine has none
  Ref<AnimatorComponent> m_animator;  // on meshPlayer; every movement flag is set on it
  Ref<FixedJoystick> fixedjoystick;
  float inputX = 0.0f;  // kept for scenes that set them; nothing reads them
  float inputZ = 0.0f;
  glm::vec3 v_movement{0.0f};   // last velocity (units/s) or displacement (units/step) handed on
  float moveSpeed = 0.0f;       // set from the chosen animal; see movement_tables.h
  float gravity = 0.0f;         // PlayerMovement's fall rate, set when the references are found
  Ref<SceneObject> meshPlayer;  // child 0 of the player: turned to face the way it travels
  bool isEnableAttack = false;  // kept for scenes that set them; nothing reads them
  bool isCountType2 = false;
  float horizontalSpeed = 2.0f;
  float verticalSpeed = 2.0f;
  Ref<LevelControl> Game;
  Ref<PlayerCollision> Player;
  Ref<PlayerButton> PlayButton;

 protected:
  template <class C>
  static void describeShared(FieldTableBuilder<C>& t);

  // Sets moveSpeed and gravity, then finds the player, its mesh and parts, the joystick and
  // the level's controller, contact and control components. Returns the player, if any.
  SceneObject* findReferences(std::span<const std::optional<float>> moveSpeeds);
  // The animator loads its controller when it is created, after this component, so ids wait
  // for the scene start.
  void resolveFlags();

  glm::vec2 axes() const;
  movement::AnimationInputs animationInputs(glm::vec2 axes) const;
  void apply(const movement::AnimationRow& row);

 private:
  std::array<ParamId, static_cast<size_t>(movement::MoveFlag::Count)> flagIds_{};
  ParamId swimTrigger_;
};

// Moves the player by its rigid body's velocity, every animal at the same speed, and knows every
// animation of the game, swimming included.
class PlayerMovement1 final : public PlayerMovementBase {
 public:
  Ref<Rigidbody> _rigid;
  glm::vec3 inputVector{0.0f};  // kept for scenes that set it; nothing reads it

  static void describe(FieldTableBuilder<PlayerMovement1>& t);
  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onPhysicsStep() override;
};

// Moves the player by displacing its character controller a distance per physics step, so its
// moves report what they hit; knows only idle, walk, run, attack and death.
class PlayerMovement final : public PlayerMovementBase {
 public:
  static void describe(FieldTableBuilder<PlayerMovement>& t);
  void onStart() override;
  void onUpdate() override;
  void onPhysicsStep() override;
};

}  // namespace qv
