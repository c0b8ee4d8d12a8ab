/*
 * Creates capsule characters and answers calls about them. createCharacter checks the description
 * before it takes a slot, so a rejected one leaves the collider table untouched. The other methods
 * look the collider up by index and generation first, and a failed lookup makes them do nothing or
 * return an empty value. Callers' positions leave out the capsule's centre offset, while the
 * Bullet object sits at position plus centre, so each crossing adds or subtracts it.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/float_math.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/character_motion.h"
#include "platform/physics/collider_shape.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_state.h"

namespace qv {

using physics_detail::Collider;
using physics_detail::Role;
using physics_detail::toBt;
using physics_detail::toGlm;

namespace {

[[noreturn]] void reject(UserId userId, const std::string& what) {
  throw PhysicsError("physics: character for userId " + std::to_string(userId) + ": " + what);
}

}  // namespace

CharacterId PhysicsWorld::createCharacter(const CharacterDesc& desc) {
  if (desc.layer >= kLayerCount)
    reject(desc.userId, "layer " + std::to_string(desc.layer) + " is out of range");
  if (!(std::isfinite(desc.radius) && desc.radius > 0.0f && std::isfinite(desc.height) &&
        desc.height > 0.0f))
    reject(desc.userId, "radius and height must be positive");
  if (!(std::isfinite(desc.stepOffset_m) && desc.stepOffset_m >= 0.0f))
    reject(desc.userId, "step offset must be zero or more");
  // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
  if (!(desc.slopeLimit_deg >= 0.0f && desc.slopeLimit_deg <= 90.0f))
    reject(desc.userId, "slope limit must be within 0..90 degrees");

  const std::uint32_t index = state_->allocateSlot();
  Collider& c = state_->colliders[index];
  c.live = true;
  c.enabled = true;
  c.role = Role::Character;
  c.layer = desc.layer;
  c.userId = desc.userId;
  c.shape.base = std::make_unique<btCapsuleShape>(
      desc.radius, physics_detail::bulletCapsuleCylinder(desc.radius, desc.height));
  c.character.radius = desc.radius;
  // A capsule cannot be shorter than its two caps. Radius 0.5 with height 0.8 gives a cylinder of
  // length 0, so the stored height becomes 1.0 to match the shape, and bounds relies on that.
  c.character.height = std::max(desc.height, 2.0f * desc.radius);
  c.character.centre = desc.centre;
  c.character.stepOffset_m = desc.stepOffset_m;
  // The upward part of a unit surface normal is the cosine of its slope: a limit of 60 degrees
  // stores 0.5, and 0 degrees stores 1.
  c.character.minWalkableNormalY = fmath::cos(desc.slopeLimit_deg * 3.14159265f / 180.0f);

  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(c.shape.base.get());
  // Kinematic to the solver: dynamic bodies bounce off the capsule, nothing pushes it.
  object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  object->setActivationState(DISABLE_DEACTIVATION);
  object->setWorldTransform(
      btTransform(btQuaternion::getIdentity(), toBt(desc.position + desc.centre)));
  // Queries read this index back from the hit object to find its collider.
  object->setUserIndex(int(index));
  c.object = std::move(object);
  state_->addToWorld(c);
  c.character.grounded = physics_detail::probeGround(*state_, c);
  return {index, c.generation};
}

void PhysicsWorld::removeCharacter(CharacterId id) {
  if (state_->find(id.index, id.generation, true)) state_->release(id.index);
}

CharacterMove PhysicsWorld::move(CharacterId id, glm::vec3 displacement) {
  Collider* c = state_->find(id.index, id.generation, true);
  if (!c || !c->enabled) return {};
  return physics_detail::moveCharacter(*state_, *c, displacement);
}

glm::vec3 PhysicsWorld::position(CharacterId id) const {
  const Collider* c = state_->find(id.index, id.generation, true);
  return c ? toGlm(c->object->getWorldTransform().getOrigin()) - c->character.centre
           : glm::vec3(0.0f);
}

void PhysicsWorld::setPosition(CharacterId id, glm::vec3 position) {
  Collider* c = state_->find(id.index, id.generation, true);
  if (!c) return;
  // A jump, not a sweep: nothing between the old and new place is tested.
  c->object->getWorldTransform().setOrigin(toBt(position + c->character.centre));
  // Without the new box the broadphase would go on finding the capsule at its old place.
  if (c->enabled) state_->world.updateSingleAabb(c->object.get());
  c->character.grounded = c->enabled && physics_detail::probeGround(*state_, *c);
}

bool PhysicsWorld::grounded(CharacterId id) const {
  const Collider* c = state_->find(id.index, id.generation, true);
  return c && c->character.grounded;
}

Bounds PhysicsWorld::bounds(CharacterId id) const {
  const Collider* c = state_->find(id.index, id.generation, true);
  if (!c) return {};
  const glm::vec3 centre = toGlm(c->object->getWorldTransform().getOrigin());
  // The capsule stays upright, so radius 0.3 and height 1.8 give half extents of 0.3, 0.9, 0.3.
  const glm::vec3 half(c->character.radius, c->character.height * 0.5f, c->character.radius);
  return {centre - half, centre + half};
}

void PhysicsWorld::setEnabled(CharacterId id, bool enabled) {
  Collider* c = state_->find(id.index, id.generation, true);
  // Asking for the current state returns early, so the object is not added or removed twice.
  if (!c || c->enabled == enabled) return;
  c->enabled = enabled;
  if (enabled)
    state_->addToWorld(*c);
  else
    state_->removeFromWorld(*c);
}

}  // namespace qv
