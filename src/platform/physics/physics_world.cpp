#include "platform/physics/physics_world.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/world_state.h"

namespace qv {

using physics_detail::Collider;
using physics_detail::Role;
using physics_detail::toBt;
using physics_detail::toGlm;

namespace {

// Layers index a 32-row table and serve as shift counts, so this has to run before a layer is
// stored.
void checkLayer(std::uint32_t layer, UserId userId) {
  if (layer >= kLayerCount)
    throw PhysicsError("physics: collider for userId " + std::to_string(userId) + ": layer " +
                       std::to_string(layer) + " is out of range 0.." +
                       std::to_string(kLayerCount - 1));
}

Role roleOf(BodyKind kind) {
  switch (kind) {
    case BodyKind::Static:
      return Role::Static;
    case BodyKind::Kinematic:
      return Role::Kinematic;
    case BodyKind::Dynamic:
      return Role::Dynamic;
  }
  // Reached only by a value outside the enum, which is treated as static.
  return Role::Static;
}

// Builds Bullet's per-axis factors from freeze flags: 0 for a frozen axis, 1 for a free one.
btVector3 freeAxes(bool x, bool y, bool z) {
  return {x ? 0.0f : 1.0f, y ? 0.0f : 1.0f, z ? 0.0f : 1.0f};
}

// Bullet writes through whatever its allocator returns, so a failed allocation would be a crash
// inside Bullet; failing as the rest of the program does lets it end with a message.
void* allocateOrThrow(std::size_t size) {
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}

std::unique_ptr<physics_detail::WorldState> makeWorldState() {
  static std::once_flag installed;
  std::call_once(installed, [] { btAlignedAllocSetCustom(allocateOrThrow, std::free); });
  return std::make_unique<physics_detail::WorldState>();
}

}  // namespace

PhysicsWorld::PhysicsWorld() : state_(makeWorldState()) {}
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::gravity() const {
  return state_->gravity;
}

void PhysicsWorld::setGravity(glm::vec3 gravity) {
  // Kept as well as passed on, because setUseGravity restores a body's gravity from this copy.
  state_->gravity = gravity;
  // Bullet hands the new gravity to every body in the world that has not opted out of it;
  // disabled ones pick it up when they are added back.
  state_->world.setGravity(toBt(gravity));
}

void PhysicsWorld::setLayersCollide(std::uint32_t layerA, std::uint32_t layerB, bool collide) {
  // The range checks come first so the table is never read out of bounds; an unchanged setting
  // skips the costly re-filing below.
  if (layerA >= kLayerCount || layerB >= kLayerCount ||
      state_->layers.collide(layerA, layerB) == collide)
    return;
  state_->layers.set(layerA, layerB, collide);
  // Pairs already in the broadphase were admitted under the old table; re-adding makes the filter
  // judge every pair again.
  for (Collider& c : state_->colliders) {
    // Disabled colliders are not in the world; they meet the new table when they are added back.
    if (!c.live || !c.enabled) continue;
    state_->removeFromWorld(c);
    state_->addToWorld(c);
  }
}

bool PhysicsWorld::layersCollide(std::uint32_t layerA, std::uint32_t layerB) const {
  return layerA < kLayerCount && layerB < kLayerCount && state_->layers.collide(layerA, layerB);
}

BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
  checkLayer(desc.layer, desc.userId);
  if (desc.shape.kind == ShapeKind::Mesh && desc.kind != BodyKind::Static)
    throw PhysicsError("physics: collider for userId " + std::to_string(desc.userId) +
                       ": a triangle mesh can only be static");
  // NaN fails the comparison and is rejected; the mass of other kinds is ignored.
  if (desc.kind == BodyKind::Dynamic && !(std::isfinite(desc.mass_kg) && desc.mass_kg > 0.0f))
    throw PhysicsError("physics: collider for userId " + std::to_string(desc.userId) +
                       ": a dynamic body needs a positive mass, got " +
                       std::to_string(desc.mass_kg));

  // Everything that rejects a description, shape building included, comes before the slot is
  // claimed, so a throw leaves no half-filled slot.
  physics_detail::ColliderShape shape = physics_detail::makeColliderShape(desc.shape, desc.userId);
  // Bullet takes zero mass to mean a body that forces cannot move, which suits both static and
  // kinematic kinds.
  const btScalar mass = desc.kind == BodyKind::Dynamic ? desc.mass_kg : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (mass > 0) shape.shape()->calculateLocalInertia(mass, inertia);

  const btTransform start = physics_detail::makeTransform(desc.position, desc.rotation);
  std::unique_ptr<btDefaultMotionState> motionState;
  // Only kinematic bodies need a motion state, as the place where setKinematicTarget leaves the
  // next pose.
  if (desc.kind == BodyKind::Kinematic) motionState = std::make_unique<btDefaultMotionState>(start);
  btRigidBody::btRigidBodyConstructionInfo info(mass, motionState.get(), shape.shape(), inertia);
  // Bullet starts from this transform when there is no motion state, which is the case for static
  // and dynamic bodies.
  info.m_startWorldTransform = start;
  auto body = std::make_unique<btRigidBody>(info);

  int flags = body->getCollisionFlags();
  if (desc.kind == BodyKind::Kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Bullet skips sleeping bodies when it updates kinematic ones, so one that dozed off would
    // ignore its targets.
    body->setActivationState(DISABLE_DEACTIVATION);
  }
  // The near callback looks for this flag to leave triggers out of Bullet's narrowphase.
  if (desc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body->setCollisionFlags(flags);

  const std::uint32_t index = state_->allocateSlot();
  Collider& c = state_->colliders[index];
  c.live = true;
  c.enabled = true;
  c.isTrigger = desc.isTrigger;
  c.role = roleOf(desc.kind);
  c.layer = desc.layer;
  c.userId = desc.userId;
  // The body holds raw pointers to its shape and motion state, so the slot takes ownership of both
  // to keep them alive.
  c.shape = std::move(shape);
  c.motionState = std::move(motionState);
  body->setUserIndex(int(index));
  c.object = std::move(body);
  // Comes last because adding the body can run the pair filter, which reads the slot's layer, role
  // and trigger flag.
  state_->addToWorld(c);
  return {index, c.generation};
}

void PhysicsWorld::removeBody(BodyId id) {
  if (state_->find(id.index, id.generation, false)) state_->release(id.index);
}

glm::vec3 PhysicsWorld::position(BodyId id) const {
  const Collider* c = state_->find(id.index, id.generation, false);
  return c ? toGlm(c->object->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::rotation(BodyId id) const {
  const Collider* c = state_->find(id.index, id.generation, false);
  return c ? toGlm(c->object->getWorldTransform().getRotation()) : glm::quat(1, 0, 0, 0);
}

namespace {

// Bullet derives a kinematic body's velocity from the change between its interpolation transform
// and its motion state, so both are set to the new pose and the jump gives no velocity. This also
// replaces a pending kinematic target. Dynamic bodies are woken to react to their new
// surroundings, and the box is refreshed here because the step does not do so for static ones.
void teleport(physics_detail::WorldState& state, Collider& c, const btTransform& t) {
  btRigidBody* body = c.body();
  body->setWorldTransform(t);
  body->setInterpolationWorldTransform(t);
  if (c.motionState) c.motionState->setWorldTransform(t);
  if (c.role == Role::Dynamic) body->activate(true);
  if (c.enabled) state.world.updateSingleAabb(body);
}

}  // namespace

void PhysicsWorld::setPosition(BodyId id, glm::vec3 position) {
  Collider* c = state_->find(id.index, id.generation, false);
  if (!c) return;
  // Starting from the current transform keeps the rotation; setRotation keeps the origin in the
  // same way.
  btTransform t = c->object->getWorldTransform();
  t.setOrigin(toBt(position));
  teleport(*state_, *c, t);
}

void PhysicsWorld::setRotation(BodyId id, glm::quat rotation) {
  Collider* c = state_->find(id.index, id.generation, false);
  if (!c) return;
  btTransform t = c->object->getWorldTransform();
  t.setRotation(toBt(rotation));
  teleport(*state_, *c, t);
}

void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
  Collider* c = state_->find(id.index, id.generation, false);
  if (!c || c->enabled == enabled) return;
  c->enabled = enabled;
  if (enabled) {
    state_->addToWorld(*c);
    // Wakes a body that was asleep when it was disabled, so it moves again at once.
    c->body()->activate(true);
  } else {
    state_->removeFromWorld(*c);
  }
}

bool PhysicsWorld::enabled(BodyId id) const {
  const Collider* c = state_->find(id.index, id.generation, false);
  return c && c->enabled;
}

glm::vec3 PhysicsWorld::linearVelocity(BodyId id) const {
  const Collider* c = state_->find(id.index, id.generation, false);
  return c && c->role == Role::Dynamic ? toGlm(c->body()->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setLinearVelocity(BodyId id, glm::vec3 velocity) {
  Collider* c = state_->find(id.index, id.generation, false);
  if (!c || c->role != Role::Dynamic) return;
  btRigidBody* body = c->body();
  // The linear factor removes frozen axes: with X frozen, (5, 1, 0) becomes (0, 1, 0).
  body->setLinearVelocity(toBt(velocity) * body->getLinearFactor());
  body->activate(true);
}

void PhysicsWorld::setUseGravity(BodyId id, bool useGravity) {
  Collider* c = state_->find(id.index, id.generation, false);
  if (!c || c->role != Role::Dynamic) return;
  c->useGravity = useGravity;
  btRigidBody* body = c->body();
  if (useGravity) {
    // While the flag is set, Bullet does not hand world gravity to the body, so it may have missed
    // changes; the current value is therefore set directly as well.
    body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(toBt(state_->gravity));
  } else {
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // The flag only blocks new values. Each body keeps its own gravity, which would go on pulling
    // until zeroed.
    body->setGravity(btVector3(0, 0, 0));
  }
  body->activate(true);
}

// Replaces the whole set of frozen axes, so default flags free them all.
void PhysicsWorld::setFreeze(BodyId id, FreezeFlags freeze) {
  Collider* c = state_->find(id.index, id.generation, false);
  if (!c || c->role != Role::Dynamic) return;
  c->freeze = freeze;
  btRigidBody* body = c->body();
  // Factors scale forces, impulses and the solver's corrections per axis; velocities already
  // under way on a frozen axis are cleared too, so the axis holds from this step on.
  body->setLinearFactor(freeAxes(freeze.positionX, freeze.positionY, freeze.positionZ));
  body->setAngularFactor(freeAxes(freeze.rotationX, freeze.rotationY, freeze.rotationZ));
  body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
  body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
}

void PhysicsWorld::setDrag(BodyId id, float linearDrag, float angularDrag) {
  Collider* c = state_->find(id.index, id.generation, false);
  if (!c || c->role != Role::Dynamic) return;
  // A negative drag would speed the body up or bring the divisor in step to zero. With 0 as the
  // first argument, NaN also becomes 0.
  c->linearDrag = std::max(0.0f, linearDrag);
  c->angularDrag = std::max(0.0f, angularDrag);
}

void PhysicsWorld::setKinematicTarget(BodyId id, glm::vec3 position, glm::quat rotation) {
  Collider* c = state_->find(id.index, id.generation, false);
  if (!c || c->role != Role::Kinematic) return;
  // Bullet reads the motion state at the start of the step and derives the body's velocity from it.
  c->motionState->setWorldTransform(physics_detail::makeTransform(position, rotation));
}

void PhysicsWorld::step(float dt) {
  // Zero, negative and NaN times do nothing, and the events of the previous step stay in place.
  if (!(dt > 0.0f)) return;
  for (Collider& c : state_->colliders) {
    // Disabled bodies are passed over, so their velocity does not decay while they are out of the
    // world.
    if (!c.live || !c.enabled || c.role != Role::Dynamic) continue;
    // Dividing can shrink the velocity but never reverse it, however large the drag: speed 6 with
    // drag 1 and dt 0.5 becomes 6 / 1.5 = 4.
    if (c.linearDrag > 0.0f)
      c.body()->setLinearVelocity(c.body()->getLinearVelocity() / (1.0f + c.linearDrag * dt));
    if (c.angularDrag > 0.0f)
      c.body()->setAngularVelocity(c.body()->getAngularVelocity() / (1.0f + c.angularDrag * dt));
  }
  // No sub-stepping: the engine owns the fixed-step clock and asks for exactly one step.
  state_->world.stepSimulation(dt, 0);
  // Bullet finds pairs before it integrates; refresh them so trigger tests see where dynamic
  // bodies ended the step. Refreshing every moving collider, not only the dynamic ones, also keeps
  // the broadphase from moving idle proxies between its trees, which costs time and allocates.
  state_->world.updateAabbs();
  // Needs the boxes refreshed just above, and the tracker below needs the pairs found here, so the
  // order is fixed.
  state_->world.computeOverlappingPairs();
  state_->contacts.update(*state_);
}

std::span<const ContactEvent> PhysicsWorld::contactEvents() const {
  // A view into the tracker's own list, so read or copy it before the next step.
  return state_->contacts.events();
}

}  // namespace qv
