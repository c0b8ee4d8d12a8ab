/*
 * Answers ray, swept-sphere and sphere-overlap questions about the world. Each query refuses
 * unusable sizes, hands Bullet a callback whose needsCollision drops unwanted colliders before the
 * exact shape test, then turns the hit objects into user ids through their slots. The two sphere
 * queries write to a shape and buffers held in WorldState, so although they are const, they must
 * not run at the same time as each other.
 */
#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_state.h"

namespace qv {

using physics_detail::Collider;
using physics_detail::toBt;
using physics_detail::toGlm;

namespace {

// Bit n of the mask stands for layer n: with mask 0b1010, layer 3 passes and layer 2 does not. The
// layer must be below 32 for the shift to be defined.
bool onMask(const Collider& c, std::uint32_t layerMask) {
  return (layerMask >> c.layer) & 1u;
}

class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
 public:
  RayCallback(const physics_detail::WorldState& state, std::uint32_t mask, const btVector3& from,
              const btVector3& to)
      : ClosestRayResultCallback(from, to), state_(state), mask_(mask) {}

  // Replaces Bullet's own group and mask test, so the game's layers alone decide here, and
  // triggers never stop a ray.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Collider& c = state_.slotOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return !c.isTrigger && onMask(c, mask_);
  }

  // Returning the closest fraction unchanged leaves the ray's reach as it was, so the collider the
  // ray starts in cannot hide the ones beyond it.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    // A ray cast from inside a convex collider reports it at the origin; game rays start inside
    // their own caster (a character probing for ground) and mean the world around it.
    if (result.m_hitFraction <= 0) return m_closestHitFraction;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

 private:
  const physics_detail::WorldState& state_;
  std::uint32_t mask_;
};

// Gathers every touching collider instead of the closest. A collider with several contact points
// is pushed once for each, and overlapSphere removes the repeats.
class SphereCallback : public btCollisionWorld::ContactResultCallback {
 public:
  SphereCallback(physics_detail::WorldState& state, std::uint32_t mask, bool includeTriggers)
      : state_(state), mask_(mask), includeTriggers_(includeTriggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Collider& c = state_.slotOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return (includeTriggers_ || !c.isTrigger) && onMask(c, mask_);
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet can also report points where the shapes are near but still apart; a distance of
    // exactly zero counts as touching.
    if (point.getDistance() > 0) return 0;
    // The query sphere can arrive on either side of the pair, so the collider is whichever one is
    // not the sphere.
    const btCollisionObject* other = a->getCollisionObject() == &state_.queryObject
                                         ? b->getCollisionObject()
                                         : a->getCollisionObject();
    state_.querySlots.push_back(std::uint32_t(other->getUserIndex()));
    return 0;
  }

 private:
  physics_detail::WorldState& state_;
  std::uint32_t mask_;
  bool includeTriggers_;
};

// Keeps the filter by reference, so the filter must outlive the callback.
class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  SweepCallback(const physics_detail::WorldState& state, const SweepFilter& filter,
                const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), state_(state), filter_(filter) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Collider& c = state_.slotOf(object);
    if (c.isTrigger || !onMask(c, filter_.layerMask)) return false;
    if (filter_.staticOnly && c.role != physics_detail::Role::Static) return false;
    if (filter_.minWidth_m <= 0.0f) return true;
    btVector3 min, max;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), min, max);
    // The width is that of the world-aligned box and must be reached on both x and z: with a
    // minimum of 1, a wall 4 long and 0.5 thick is passed through. Height plays no part, and a
    // turned collider counts as wide as the box around it.
    return max.x() - min.x() >= filter_.minWidth_m && max.z() - min.z() >= filter_.minWidth_m;
  }

 private:
  const physics_detail::WorldState& state_;
  const SweepFilter& filter_;
};

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction,
                                            float maxDistance, std::uint32_t layerMask) const {
  const float length = glm::length(direction);
  // The negated comparisons also catch NaN, and a zero direction stops here before it is divided
  // by its length.
  if (!(length > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return std::nullopt;
  const btVector3 from = toBt(origin);
  // The direction need not be a unit vector: (0, 0, 2) with maxDistance 10 ends 10 units away, not
  // 20.
  const btVector3 to = toBt(origin + direction / length * maxDistance);
  RayCallback callback(*state_, layerMask, from, to);
  state_->world.rayTest(from, to, callback);
  if (!callback.hasHit()) return std::nullopt;
  // The hit fraction runs from 0 to 1 along the ray, so 0.25 of a 20 unit ray is a distance of 5.
  return RayHit{state_->slotOf(callback.m_collisionObject).userId, toGlm(callback.m_hitPointWorld),
                toGlm(callback.m_hitNormalWorld.normalized()),
                callback.m_closestHitFraction * maxDistance};
}

std::optional<RayHit> PhysicsWorld::sweepSphere(glm::vec3 origin, float radius, glm::vec3 direction,
                                                float maxDistance,
                                                const SweepFilter& filter) const {
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !(radius > 0.0f) || !(maxDistance > 0.0f) ||
      !std::isfinite(maxDistance) || !std::isfinite(radius))
    return std::nullopt;
  physics_detail::WorldState& s = *state_;
  s.querySphere.setUnscaledRadius(radius);
  const btTransform from(btQuaternion::getIdentity(), toBt(origin));
  const btTransform to(btQuaternion::getIdentity(),
                       toBt(origin + direction / length * maxDistance));
  SweepCallback callback(s, filter, from.getOrigin(), to.getOrigin());
  s.world.convexSweepTest(&s.querySphere, from, to, callback);
  if (!callback.hasHit()) return std::nullopt;
  // The distance is how far the sphere's centre travelled, while the point is where the surfaces
  // met, so the two do not describe the same spot.
  return RayHit{s.slotOf(callback.m_hitCollisionObject).userId, toGlm(callback.m_hitPointWorld),
                toGlm(callback.m_hitNormalWorld.normalized()),
                callback.m_closestHitFraction * maxDistance};
}

std::size_t PhysicsWorld::overlapSphere(glm::vec3 centre, float radius, std::uint32_t layerMask,
                                        std::span<UserId> out, bool includeTriggers) const {
  if (!(radius > 0.0f) || !std::isfinite(radius)) return 0;
  physics_detail::WorldState& s = *state_;
  s.querySphere.setUnscaledRadius(radius);
  s.queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
  s.querySlots.clear();
  SphereCallback callback(s, layerMask, includeTriggers);
  s.world.contactTest(&s.queryObject, callback);
  // Sorting brings repeats together for unique and makes the result independent of the order
  // Bullet found the contacts in: slots 7, 3, 7 become 3, 7.
  std::sort(s.querySlots.begin(), s.querySlots.end());
  s.querySlots.erase(std::unique(s.querySlots.begin(), s.querySlots.end()), s.querySlots.end());
  // When out is too small the lowest slots win: with room for one, slots 3 and 7 give only the
  // user of slot 3. The returned count is what was written, not how many overlapped.
  const std::size_t count = std::min(out.size(), s.querySlots.size());
  for (std::size_t i = 0; i < count; ++i) out[i] = s.colliders[s.querySlots[i]].userId;
  return count;
}

}  // namespace qv
