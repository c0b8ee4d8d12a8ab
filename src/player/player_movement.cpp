/*
 * Moves the player from the joystick and picks its animation, in two variants over a shared base.
 * Each frame the stick, the water and death flags and the held controls are gathered into one set
 * of inputs, the first matching table row is chosen, and its flags are written to the animator.
 * Each physics step the stick is read again to move the player, through a rigid body in
 * PlayerMovement1 and a character controller in PlayerMovement. References must be found before
 * the animator ids are resolved.
 */
#include "player/player_movement.h"

#include "base/game_globals.h"
#include "base/level_control.h"
#include "base/vocabulary.h"
#include "platform/animation/animator_component.h"
#include "platform/core/scene.h"
#include "platform/scene_physics/character_controller.h"
#include "platform/scene_physics/rigidbody.h"
#include "platform/ui/fixed_joystick.h"
#include "player/player_button.h"
#include "player/player_collision.h"

namespace qv {

namespace {

using movement::MoveFlag;

// Animator parameter names by MoveFlag, in its order.
constexpr std::array<std::string_view, static_cast<size_t>(MoveFlag::Count)> kFlagNames = {
    flags::kIsIdle,       flags::kIsRun,     flags::kIsWalk,     flags::kIsEating,
    flags::kIsAttack,     flags::kIsDeath,   flags::kIsSwimTail, flags::kIsSwimLeg,
    flags::kIsSwimAttack, flags::kIsCreeping};

// Turns the mesh to look along the horizontal travel; a heading needs both axes deflected, so
// pushing along one axis alone keeps the one the mesh had.
bool turnsMesh(glm::vec2 axes) {
  return axes.x != 0.0f && axes.y != 0.0f;
}

}  // namespace

// C is the derived mover whose table is being filled, while the member pointers belong to the
// base, so both movers publish the same names for the shared fields.
template <class C>
void PlayerMovementBase::describeShared(FieldTableBuilder<C>& t) {
  using B = PlayerMovementBase;
  t.template field<Ref<CharacterController>>("m_Controller", &B::m_Controller)
      .template field<Ref<Component>>("m_animation", &B::m_animation, "legacy animation; not used")
      .template field<Ref<AnimatorComponent>>("m_animator", &B::m_animator)
      .template field<Ref<FixedJoystick>>("fixedjoystick", &B::fixedjoystick)
      .template field<float>("inputX", &B::inputX)
      .template field<float>("inputZ", &B::inputZ)
      .template field<glm::vec3>("v_movement", &B::v_movement,
                                 "units per second (PlayerMovement1) or per physics step")
      .template field<float>("moveSpeed", &B::moveSpeed, "units per physics step")
      .template field<float>("gravity", &B::gravity, "units per physics step, per second")
      .template field<Ref<SceneObject>>("meshPlayer", &B::meshPlayer)
      .template field<bool>("isEnableAttack", &B::isEnableAttack)
      .template field<bool>("isCountType2", &B::isCountType2)
      .template field<float>("horizontalSpeed", &B::horizontalSpeed)
      .template field<float>("verticalSpeed", &B::verticalSpeed)
      .template field<Ref<LevelControl>>("Game", &B::Game)
      .template field<Ref<PlayerCollision>>("Player", &B::Player)
      .template field<Ref<PlayerButton>>("PlayButton", &B::PlayButton);
}

SceneObject* PlayerMovementBase::findReferences(std::span<const std::optional<float>> moveSpeeds) {
  // Index 1 gives 0.4 in both tables. Index 3 gives 0.7 for PlayerMovement1, but is empty for
  // PlayerMovement, which keeps its current moveSpeed.
  movement::applyMoveSpeed(moveSpeeds, InAppurchaseGlobals::count, moveSpeed);
  // Overrides any gravity the field held before, unlike moveSpeed, which an empty entry leaves
  // alone.
  gravity = movement::kMovementGravity;
  SceneObject* player = scene().findWithTag(Name(tags::kPlayer));
  if (player) {
    SceneObject* mesh = player->child(0);
    meshPlayer = mesh;
    m_Controller = player->getComponent<CharacterController>();
    if (mesh) m_animator = mesh->getComponent<AnimatorComponent>();
  }
  if (SceneObject* stick = scene().findByName(objects::kFixedJoystick))
    fixedjoystick = stick->getComponent<FixedJoystick>();
  Game = scene().find<LevelControl>();
  Player = scene().find<PlayerCollision>();
  PlayButton = scene().find<PlayerButton>();
  // Handed back so that a mover can take further components from the same object; null when
  // nothing carries the player tag.
  return player;
}

// Looks the names up once so that the per-frame code works with ids. It has to run after
// findReferences has set m_animator, otherwise the ids stay at their defaults.
void PlayerMovementBase::resolveFlags() {
  AnimatorComponent* animator = m_animator.get();
  for (size_t i = 0; i < kFlagNames.size(); ++i)
    flagIds_[i] = animator ? animator->paramId(kFlagNames[i]) : ParamId{};
  swimTrigger_ = animator ? animator->paramId(flags::kIsSwimTrigger) : ParamId{};
}

glm::vec2 PlayerMovementBase::axes() const {
  const FixedJoystick* stick = fixedjoystick.get();
  // A missing stick reads as centred, so the player rests instead of failing.
  return stick ? stick->axes() : glm::vec2(0.0f);
}

movement::AnimationInputs PlayerMovementBase::animationInputs(glm::vec2 axes) const {
  movement::AnimationInputs in;
  // One axis is enough to count as moving, whereas turnsMesh needs both: pushing straight along an
  // axis plays the run but keeps the heading.
  in.deflected = axes.x != 0.0f || axes.y != 0.0f;
  if (const PlayerCollision* p = Player.get()) {
    in.water = p->isWaterTrigger;
    in.dead = p->isDeath;
  }
  // Without the button component the action inputs stay false, and only the stick, water and death
  // can choose a row.
  if (const PlayerButton* b = PlayButton.get()) {
    in.attack = b->isAttack;
    in.swim = b->isSwimWalk;
    in.creep = b->isCreeping;
    in.walk = b->isWalk;
    in.eat = b->isEating;
  }
  return in;
}

void PlayerMovementBase::apply(const movement::AnimationRow& row) {
  AnimatorComponent* animator = m_animator.get();
  if (!animator) return;
  // The controller's one trigger has no id overload on the component; the name is interned by
  // the controller, so firing it is a look-up without allocation.
  if (row.fireSwimTrigger) animator->setTrigger(swimTrigger_);
  // The index serves as bit number in the row's masks and as position in flagIds_, so MoveFlag and
  // kFlagNames must keep the same order.
  for (size_t i = 0; i < flagIds_.size(); ++i) {
    const auto flag = static_cast<MoveFlag>(i);
    if (movement::has(row.on, flag)) animator->setBool(flagIds_[i], true);
  }
  // Lowering comes last, so a flag named in both masks would end up lowered.
  for (size_t i = 0; i < flagIds_.size(); ++i) {
    const auto flag = static_cast<MoveFlag>(i);
    if (movement::has(row.off, flag)) animator->setBool(flagIds_[i], false);
  }
}

void PlayerMovement1::describe(FieldTableBuilder<PlayerMovement1>& t) {
  describeShared(t);
  t.field("_rigid", &PlayerMovement1::_rigid).field("inputVector", &PlayerMovement1::inputVector);
}

void PlayerMovement1::onCreate() {
  if (SceneObject* player = findReferences(movement::kMoveSpeedPlayerMovement1))
    _rigid = player->getComponent<Rigidbody>();
}

void PlayerMovement1::onStart() {
  resolveFlags();
}

void PlayerMovement1::onUpdate() {
  const movement::AnimationInputs in = animationInputs(axes());
  // Row order is priority. On land with the stick deflected and both creep and walk held, the
  // creep row applies; it does not name Walk, so that flag keeps its value.
  apply(movement::chooseRow(movement::bodyAnimationTable(in.deflected, in.water), in));
}

void PlayerMovement1::onPhysicsStep() {
  Rigidbody* body = _rigid.get();
  if (!body) return;
  // World axes whatever the camera does: the stick's x drives world x, its y world z. Gravity
  // keeps the vertical velocity.
  const glm::vec2 stick = axes();
  // A stick of (0.6, -0.8) gives 6 along x and -8 along z. Writing 0 for y instead of the body's
  // own velocity would cancel its fall at every step.
  v_movement =
      glm::vec3(movement::kBodySpeed * stick.x, body->velocity().y, movement::kBodySpeed * stick.y);
  body->setVelocity(v_movement);
  if (SceneObject* mesh = meshPlayer.get(); mesh && turnsMesh(stick)) {
    Transform& t = mesh->transform();
    // The target lies at the mesh's own height, so falling does not tilt it. turnsMesh has ruled
    // out a centred stick, which would put the target on the mesh itself.
    t.lookAt(t.position() + glm::vec3(v_movement.x, 0.0f, v_movement.z));
  }
}

void PlayerMovement::describe(FieldTableBuilder<PlayerMovement>& t) {
  describeShared(t);
}

void PlayerMovement::onStart() {
  // Must come before resolveFlags, which reads the animator found here.
  findReferences(movement::kMoveSpeedPlayerMovement);
  resolveFlags();
}

void PlayerMovement::onUpdate() {
  // One table serves land and water; the water flag only decides whether the swim or the walk
  // control raises Walk.
  apply(movement::chooseRow(movement::kCharacterRows, animationInputs(axes())));
}

void PlayerMovement::onPhysicsStep() {
  CharacterController* controller = m_Controller.get();
  if (!controller) return;
  const glm::vec2 stick = axes();
  // v_movement.y carries the fall from step to step: it grows by gravity times the step length
  // while airborne and returns to 0 on the ground. The old value must therefore be read before
  // v_movement is overwritten.
  const float fall =
      controller->isGrounded() ? 0.0f : v_movement.y - gravity * Clock::kPhysicsStep_s;
  // These are distances for one step, not speeds: a stick x of 0.5 with moveSpeed 0.4 moves 0.2
  // units, with no further scaling by time.
  v_movement = glm::vec3(stick.x * moveSpeed, fall, stick.y * moveSpeed);
  controller->move(v_movement);
  // The fall is left out of the direction, so the mesh stays upright while it drops.
  if (SceneObject* mesh = meshPlayer.get(); mesh && turnsMesh(stick))
    mesh->transform().setRotation(lookRotation(glm::vec3(v_movement.x, 0.0f, v_movement.z)));
}

}  // namespace qv
