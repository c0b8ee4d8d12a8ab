#include "platform/physics/character_motion.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/world_state.h"

namespace qv::physics_detail {
namespace {

// Gap kept between the capsule and what it touches, so the next sweep starts outside it.
constexpr btScalar kSkin_m = 0.01f;
// Ground within this distance below the capsule counts as stood on.
constexpr btScalar kGroundProbe_m = 2.0f * kSkin_m;
constexpr btScalar kReach_m = 2.0f * kSkin_m;
constexpr btScalar kMinMove_m = 1e-5f;
constexpr btScalar kEdgeProbeInset_m = 0.02f;
constexpr btScalar kEdgeProbeHeight_m = 0.05f;
constexpr int kMaxSlides = 4;
constexpr int kMaxDepenetrations = 4;

struct Hit {
  const btCollisionObject* object = nullptr;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
  btVector3 left{0, 0, 0};  // the part of the motion not made
};

// Closest blocking collider along a sweep; surfaces the capsule is sliding along or leaving
// (normal not facing the motion) do not block.
class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  SweepCallback(const WorldState& state, const Collider& self, const btVector3& from,
                const btVector3& to)
      : ClosestConvexResultCallback(from, to),
        state_(state),
        self_(self),
        direction_((to - from).normalized()) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != self_.object.get() && state_.blocksCharacter(self_, state_.slotOf(object));
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override {
    const btVector3 normal =
        normalInWorldSpace
            ? result.m_hitNormalLocal
            : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (normal.dot(direction_) > -1e-4f) return 1;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

 private:
  const WorldState& state_;
  const Collider& self_;
  btVector3 direction_;
};

// Only moving colliders can have moved into the capsule; static ones it never enters by itself.
class DeepestContact : public btCollisionWorld::ContactResultCallback {
 public:
  DeepestContact(const WorldState& state, const Collider& self) : state_(state), self_(self) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Collider& other = state_.slotOf(object);
    return object != self_.object.get() && other.role != Role::Static &&
           state_.blocksCharacter(self_, other);
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() < depth) {
      depth = point.getDistance();
      // Bullet's normal points from the second object to the first.
      push = a->getCollisionObject() == self_.object.get() ? point.m_normalWorldOnB
                                                           : -point.m_normalWorldOnB;
    }
    return 0;
  }

  btScalar depth = -kSkin_m * 0.1f;
  btVector3 push{0, 0, 0};

 private:
  const WorldState& state_;
  const Collider& self_;
};

class Mover {
 public:
  Mover(WorldState& state, Collider& character)
      : state_(state),
        self_(character),
        shape_(static_cast<btConvexShape*>(character.shape.shape())),
        rotation_(character.object->getWorldTransform().getRotation()),
        position_(character.object->getWorldTransform().getOrigin()),
        stepTop_y_(position_.y() - character.character.height * 0.5f +
                   character.character.stepOffset_m + kSkin_m) {}

  const btVector3& position() const { return position_; }

  void depenetrate() {
    for (int i = 0; i < kMaxDepenetrations; ++i) {
      DeepestContact contact(state_, self_);
      state_.world.contactTest(self_.object.get(), contact);
      if (contact.push.isZero()) return;
      // Being pushed is a move like any other: a charging body squeezes the capsule against a
      // wall, never through it.
      sweep(contact.push * (kSkin_m - contact.depth));
      self_.object->getWorldTransform().setOrigin(position_);
    }
  }

  // Moves as far as the first blocker allows, keeping a skin's gap to it. The sweep reaches a
  // little past the motion, so a surface the move would end up touching still counts as hit.
  Hit sweep(const btVector3& motion) {
    const btScalar length = motion.length();
    if (length < kMinMove_m) return {};
    const btVector3 direction = motion / length;
    const btVector3 reach = position_ + direction * (length + kReach_m);
    SweepCallback callback(state_, self_, position_, reach);
    state_.world.convexSweepTest(shape_, btTransform(rotation_, position_),
                                 btTransform(rotation_, reach), callback);
    if (!callback.hasHit()) {
      position_ += motion;
      return {};
    }
    const btVector3 normal = callback.m_hitNormalWorld.normalized();
    // Back off along the motion far enough to leave the gap along the normal, but never more than
    // a few skins when the motion only grazes the surface.
    const btScalar facing = std::max(-direction.dot(normal), btScalar(0.1f));
    const btScalar reached = callback.m_closestHitFraction * (length + kReach_m);
    const btScalar travel = std::clamp(reached - kSkin_m / facing, btScalar(0), length);
    position_ += direction * travel;
    return {callback.m_hitCollisionObject, normal, callback.m_hitPointWorld,
            motion - direction * travel};
  }

  // Returns how far it got.
  btScalar rise(btScalar height) {
    const btScalar before = position_.y();
    record(sweep(btVector3(0, height, 0)));
    return position_.y() - before;
  }

  void slideAcross(btVector3 motion) {
    const btVector3 intended = motion;
    for (int i = 0; i < kMaxSlides && motion.length() > kMinMove_m; ++i) {
      const Hit hit = sweep(motion);
      if (!hit.object) return;
      record(hit);
      btVector3 normal = hit.normal;
      // A slope too steep to walk acts as a wall: slide along it, never up it.
      if (!walkable(normal)) {
        normal.setY(0);
        if (normal.length2() < 1e-8f) return;
        normal.normalize();
      }
      motion = hit.left - normal * hit.left.dot(normal);
      // Stop rather than bounce back and forth in a corner.
      if (motion.dot(intended) <= 0) return;
    }
  }

  enum class Landing { Ground, Steep, Air };

  // While stepping, the rounded bottom of the capsule meets the edge of a step at a steep angle;
  // what counts then is the step's top. Meeting something steep while stepping is left to the
  // caller; otherwise the capsule slides down it until the drop is used up.
  Landing descend(btScalar depth, bool stepping) {
    btVector3 motion(0, -depth, 0);
    for (int i = 0; i < kMaxSlides && motion.length() > kMinMove_m; ++i) {
      const Hit hit = sweep(motion);
      if (!hit.object) return Landing::Air;
      record(hit);
      if (walkable(hit.normal) || (stepping && walkableEdge(hit))) return Landing::Ground;
      if (stepping) return Landing::Steep;
      const btVector3 downhill = (btVector3(0, -1, 0) + hit.normal * hit.normal.y()).normalized();
      if (downhill.y() > -1e-3f) return Landing::Steep;
      motion = downhill * (hit.left.y() / downhill.y());
    }
    return Landing::Air;
  }

  void restart(const btVector3& position) { position_ = position; }

  bool groundBelow() {
    const btVector3 from = position_;
    const btVector3 to = from - btVector3(0, kGroundProbe_m, 0);
    SweepCallback callback(state_, self_, from, to);
    state_.world.convexSweepTest(shape_, btTransform(rotation_, from), btTransform(rotation_, to),
                                 callback);
    return callback.hasHit() && walkable(callback.m_hitNormalWorld.normalized());
  }

  void commit() {
    self_.object->getWorldTransform().setOrigin(position_);
    state_.world.updateSingleAabb(self_.object.get());
  }

  CharacterMove result;

 private:
  bool walkable(const btVector3& normal) const {
    return normal.y() >= self_.character.minWalkableNormalY;
  }

  // Looks at the surface just beyond the touching point, away from the capsule's axis: the top of
  // a step is flat there, a steep slope is still steep.
  bool walkableEdge(const Hit& hit) const {
    if (hit.point.y() > stepTop_y_) return false;
    btVector3 outward = hit.point - position_;
    outward.setY(0);
    if (outward.length2() < 1e-8f) return false;
    const btVector3 above =
        hit.point + outward.normalized() * kEdgeProbeInset_m + btVector3(0, kEdgeProbeHeight_m, 0);
    const btVector3 below = above - btVector3(0, 2 * kEdgeProbeHeight_m, 0);
    btCollisionWorld::ClosestRayResultCallback ray(above, below);
    btCollisionWorld::rayTestSingle(
        btTransform(btQuaternion::getIdentity(), above),
        btTransform(btQuaternion::getIdentity(), below), const_cast<btCollisionObject*>(hit.object),
        hit.object->getCollisionShape(), hit.object->getWorldTransform(), ray);
    return ray.hasHit() && walkable(ray.m_hitNormalWorld.normalized());
  }

  void record(const Hit& hit) {
    if (!hit.object) return;
    const UserId id = state_.slotOf(hit.object).userId;
    const auto hits = result.hits();
    if (std::find(hits.begin(), hits.end(), id) != hits.end() || result.hitCount == kMaxMoveHits)
      return;
    result.hitIds[result.hitCount++] = id;
  }

  WorldState& state_;
  Collider& self_;
  btConvexShape* shape_;
  btQuaternion rotation_;
  btVector3 position_;
  btScalar
      stepTop_y_;  // highest edge the move may step onto: feet at the start plus the step offset
};

}  // namespace

CharacterMove moveCharacter(WorldState& state, Collider& character, glm::vec3 displacement) {
  Mover mover(state, character);
  mover.depenetrate();
  const btVector3 start = mover.position();
  const btVector3 across(displacement.x, 0, displacement.z);
  const btScalar up = std::max(displacement.y, 0.0f);
  const btScalar down = std::max(-displacement.y, 0.0f);
  // Step up only from the ground and only when going somewhere; the lift is given back on the way
  // down, so on flat ground the net height change is nil.
  const bool stepping = character.character.grounded && across.length() > kMinMove_m;
  const btScalar lift = stepping ? btScalar(character.character.stepOffset_m) : btScalar(0);
  const btScalar risen = lift + up > 0 ? mover.rise(lift + up) : btScalar(0);
  mover.slideAcross(across);
  auto landing = mover.descend(std::min(lift, risen) + down, stepping);
  if (landing == Mover::Landing::Steep && stepping) {
    // The lifted capsule came down on something too tall or too steep to stand on: no step here,
    // so walk into it at ground level instead.
    mover.restart(start);
    if (up > 0) mover.rise(up);
    mover.slideAcross(across);
    landing = mover.descend(down, false);
  }
  mover.commit();
  const bool grounded = landing == Mover::Landing::Ground || probeGround(state, character);
  character.character.grounded = grounded;
  mover.result.grounded = grounded;
  return mover.result;
}

bool probeGround(WorldState& state, Collider& character) {
  Mover mover(state, character);
  return mover.groundBelow();
}

}  // namespace qv::physics_detail
