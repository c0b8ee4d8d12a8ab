#include "platform/physics/world_state.h"

#include <cmath>

namespace qv::physics_detail {
namespace {

// Triggers take no part in Bullet's own narrowphase: their overlap is decided by an exact test
// after the step, so contact points for them would be work thrown away.
void skipTriggersNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                              const btDispatcherInfo& info) {
  auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!a->hasContactResponse() || !b->hasContactResponse()) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// The pair cache grows the same way, and has no reserve of its own: adding and removing enough
// stand-in pairs once leaves its arrays and hash table at that size.
void reservePairs(btOverlappingPairCache& cache, btDispatcher& dispatcher, int pairs) {
  const int proxyCount = int(std::ceil(std::sqrt(2.0 * pairs))) + 1;
  std::vector<btBroadphaseProxy> proxies(static_cast<std::size_t>(proxyCount));
  for (int i = 0; i < proxyCount; ++i) {
    proxies[std::size_t(i)].m_uniqueId = i + 1;
    proxies[std::size_t(i)].m_collisionFilterGroup = -1;
    proxies[std::size_t(i)].m_collisionFilterMask = -1;
  }
  for (int pass = 0; pass < 2; ++pass) {
    int count = 0;
    for (int i = 0; i < proxyCount && count < pairs; ++i)
      for (int j = i + 1; j < proxyCount && count < pairs; ++j, ++count) {
        if (pass == 0)
          cache.addOverlappingPair(&proxies[std::size_t(i)], &proxies[std::size_t(j)]);
        else
          cache.removeOverlappingPair(&proxies[std::size_t(i)], &proxies[std::size_t(j)],
                                      &dispatcher);
      }
  }
}

constexpr int kReservedPairs = 2048;

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
  const Collider& a = state_.slotOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
  const Collider& b = state_.slotOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
  return state_.pairMatters(a, b);
}

WorldState::WorldState() {
  world.setGravity(btVector3(gravity.x, gravity.y, gravity.z));
  // Static colliders keep their boxes unless teleported, which refreshes them explicitly.
  world.setForceUpdateAllAabbs(false);
  reservePairs(*broadphase.getOverlappingPairCache(), dispatcher, kReservedPairs);
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
  dispatcher.setNearCallback(skipTriggersNearCallback);
  // The solver pushes penetrating bodies apart after the step and would turn them too, through
  // Bullet's own sinf and cosf, which round apart between the desktop's C library and the web's;
  // pushing without turning keeps that correction the same on both.
  world.getSolverInfo().m_splitImpulseTurnErp = 0.0f;
  queryObject.setCollisionShape(&querySphere);
  querySlots.reserve(256);
}

WorldState::~WorldState() {
  for (Collider& c : colliders)
    if (c.live && c.enabled) removeFromWorld(c);
}

bool WorldState::pairMatters(const Collider& a, const Collider& b) const {
  if (!layers.collide(a.layer, b.layer)) return false;
  if (a.isTrigger || b.isTrigger)
    return !(a.isTrigger && b.isTrigger) && !(a.role == Role::Static && b.role == Role::Static);
  if (a.role == Role::Dynamic || b.role == Role::Dynamic) return true;
  // Characters do their own sweeps against everything else; the pair with a kinematic body exists
  // only so a creature walking into the player reports a collision.
  return (a.role == Role::Character && b.role == Role::Kinematic) ||
         (a.role == Role::Kinematic && b.role == Role::Character);
}

Collider* WorldState::find(std::uint32_t index, std::uint32_t generation, bool wantCharacter) {
  if (index >= colliders.size()) return nullptr;
  Collider& c = colliders[index];
  if (!c.live || c.generation != generation || (c.role == Role::Character) != wantCharacter)
    return nullptr;
  return &c;
}

const Collider* WorldState::find(std::uint32_t index, std::uint32_t generation,
                                 bool wantCharacter) const {
  return const_cast<WorldState*>(this)->find(index, generation, wantCharacter);
}

std::uint32_t WorldState::allocateSlot() {
  if (!freeSlots.empty()) {
    const std::uint32_t index = freeSlots.back();
    freeSlots.pop_back();
    return index;
  }
  colliders.emplace_back();
  return std::uint32_t(colliders.size() - 1);
}

void WorldState::addToWorld(Collider& c) {
  // The pair filter decides every broadphase pair, so the group only names the layer.
  const int group = int(1u << c.layer);
  const int mask = -1;
  if (btRigidBody* body = c.body())
    world.addRigidBody(body, group, mask);
  else
    world.addCollisionObject(c.object.get(), group, mask);
}

void WorldState::removeFromWorld(Collider& c) {
  if (btRigidBody* body = c.body())
    world.removeRigidBody(body);
  else
    world.removeCollisionObject(c.object.get());
}

void WorldState::release(std::uint32_t index) {
  Collider& c = colliders[index];
  if (c.enabled) removeFromWorld(c);
  contacts.forget(index);
  const std::uint32_t nextGeneration = c.generation + 1;
  c = Collider{};
  c.generation = nextGeneration;
  freeSlots.push_back(index);
}

}  // namespace qv::physics_detail
