#include "platform/physics/contact_tracker.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

#include "platform/physics/world_state.h"

namespace qv::physics_detail {
namespace {

constexpr std::size_t kInitialPairCapacity = 1024;

// A solid pair starts touching at this separation or closer, and then keeps touching for as long
// as Bullet keeps a contact point for it (up to its breaking threshold). The gap stops resting
// bodies that jitter around zero from entering again and again. It is smaller than the character's
// skin, so a character walking up to a body reports a move hit, not a collision.
constexpr btScalar kTouchStart_m = 0.005f;

std::uint64_t pairKey(std::uint32_t first, std::uint32_t second) {
  return (std::uint64_t(first) << 32) | second;
}
std::uint32_t firstOf(std::uint64_t key) {
  return std::uint32_t(key >> 32);
}
std::uint32_t secondOf(std::uint64_t key) {
  return std::uint32_t(key & 0xFFFFFFFFu);
}

void sortUnique(std::vector<std::uint64_t>& keys) {
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

struct OverlapProbe : btCollisionWorld::ContactResultCallback {
  bool overlapping = false;
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() <= 0) overlapping = true;
    return 0;
  }
};

// Whether two colliders overlap, as an exact shape test. A trigger only needs yes or no, so convex
// pairs skip the penetration depth that a full contact query would compute.
bool overlapping(btCollisionWorld& world, btCollisionObject* a, btCollisionObject* b) {
  const btCollisionShape* sa = a->getCollisionShape();
  const btCollisionShape* sb = b->getCollisionShape();
  if (sa->isConvex() && sb->isConvex()) {
    const auto* ca = static_cast<const btConvexShape*>(sa);
    const auto* cb = static_cast<const btConvexShape*>(sb);
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = b->getWorldTransform().getOrigin() - a->getWorldTransform().getOrigin();
    // Bullet's GJK measures between the shapes shrunk by their margins.
    if (btGjkEpaSolver2::Distance(ca, a->getWorldTransform(), cb, b->getWorldTransform(), guess,
                                  result))
      return result.distance <= ca->getMarginNonVirtual() + cb->getMarginNonVirtual();
    if (result.status == btGjkEpaSolver2::sResults::Penetrating) return true;
  }
  OverlapProbe probe;
  world.contactPairTest(a, b, probe);
  return probe.overlapping;
}

}  // namespace

ContactTracker::ContactTracker() {
  for (auto* v : {&triggerNow_, &triggerBefore_, &solidNow_, &solidBefore_})
    v->reserve(kInitialPairCapacity);
  events_.reserve(kInitialPairCapacity);
}

void ContactTracker::update(WorldState& state) {
  triggerNow_.clear();
  solidNow_.clear();
  events_.clear();
  collectTriggerPairs(state);
  collectSolidPairs(state);
  emitTriggerChanges(state);
  emitSolidEnters(state);
  triggerBefore_.swap(triggerNow_);
  solidBefore_.swap(solidNow_);
}

void ContactTracker::collectTriggerPairs(WorldState& state) {
  btBroadphasePairArray& pairs =
      state.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    const Collider& ca = state.slotOf(a);
    const Collider& cb = state.slotOf(b);
    if (!ca.isTrigger && !cb.isTrigger) continue;
    // Broadphase pairs are only boxes that overlap; the exact test is what makes an exit show up
    // in the step it happens rather than when Bullet's cached contact points finally expire.
    if (!overlapping(state.world, a, b)) continue;
    const auto ia = std::uint32_t(a->getUserIndex());
    const auto ib = std::uint32_t(b->getUserIndex());
    triggerNow_.push_back(ca.isTrigger ? pairKey(ia, ib) : pairKey(ib, ia));
  }
  sortUnique(triggerNow_);
}

void ContactTracker::collectSolidPairs(WorldState& state) {
  // The step leaves sorted solidBefore_, so "was touching" is a binary search.
  for (int i = 0; i < state.dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* manifold = state.dispatcher.getManifoldByIndexInternal(i);
    if (manifold->getNumContacts() == 0) continue;
    const auto ia = std::uint32_t(manifold->getBody0()->getUserIndex());
    const auto ib = std::uint32_t(manifold->getBody1()->getUserIndex());
    const std::uint64_t key = ia < ib ? pairKey(ia, ib) : pairKey(ib, ia);
    btScalar closest = manifold->getContactPoint(0).getDistance();
    for (int p = 1; p < manifold->getNumContacts(); ++p)
      closest = std::min(closest, manifold->getContactPoint(p).getDistance());
    if (closest <= kTouchStart_m ||
        std::binary_search(solidBefore_.begin(), solidBefore_.end(), key))
      solidNow_.push_back(key);
  }
  sortUnique(solidNow_);
}

void ContactTracker::emitTriggerChanges(const WorldState& state) {
  auto emit = [&](ContactKind kind, std::uint64_t key) {
    events_.push_back(
        {kind, state.colliders[firstOf(key)].userId, state.colliders[secondOf(key)].userId});
  };
  auto before = triggerBefore_.begin();
  auto now = triggerNow_.begin();
  while (before != triggerBefore_.end() || now != triggerNow_.end()) {
    if (now == triggerNow_.end() || (before != triggerBefore_.end() && *before < *now)) {
      emit(ContactKind::TriggerExit, *before++);
    } else if (before == triggerBefore_.end() || *now < *before) {
      emit(ContactKind::TriggerEnter, *now++);
    } else {
      ++before;
      ++now;
    }
  }
}

void ContactTracker::emitSolidEnters(const WorldState& state) {
  for (std::uint64_t key : solidNow_) {
    if (std::binary_search(solidBefore_.begin(), solidBefore_.end(), key)) continue;
    events_.push_back({ContactKind::CollisionEnter, state.colliders[firstOf(key)].userId,
                       state.colliders[secondOf(key)].userId});
  }
}

void ContactTracker::forget(std::uint32_t index) {
  auto involves = [index](std::uint64_t key) {
    return firstOf(key) == index || secondOf(key) == index;
  };
  for (auto* v : {&triggerNow_, &triggerBefore_, &solidNow_, &solidBefore_})
    v->erase(std::remove_if(v->begin(), v->end(), involves), v->end());
}

}  // namespace qv::physics_detail
