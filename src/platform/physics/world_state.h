#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/collider_shape.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/layer_matrix.h"
#include "platform/physics/own_motion_world.h"
#include "platform/physics/physics_types.h"

namespace qv::physics_detail {

enum class Role : std::uint8_t { Static, Kinematic, Dynamic, Character };

struct CharacterShape {
  float radius = 0.5f;
  float height = 2.0f;
  glm::vec3 centre{0.0f};  // capsule centre relative to the character's position
  float stepOffset_m = 0.3f;
  float minWalkableNormalY = 0.7071f;  // cos of the slope limit
  bool grounded = false;
};

// One row of the collider table. Bullet objects keep the row index in their user index, which is
// how every callback finds its way back here.
struct Collider {
  std::uint32_t generation = 0;
  bool live = false;
  bool enabled = true;
  bool isTrigger = false;
  Role role = Role::Static;
  std::uint32_t layer = 0;
  UserId userId = 0;
  ColliderShape shape;
  std::unique_ptr<btDefaultMotionState> motionState;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody unless role is Character
  float linearDrag = 0.0f;
  float angularDrag = 0.0f;
  bool useGravity = true;
  FreezeFlags freeze;
  CharacterShape character;

  btRigidBody* body() const {
    return role == Role::Character ? nullptr : static_cast<btRigidBody*>(object.get());
  }
};

// Keeps broadphase pairs to those that can matter: matching layers, and then either a trigger with
// a non-trigger (not both static), or a solid pair that the solver or a collision event needs.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const struct WorldState& state) : state_(state) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

 private:
  const WorldState& state_;
};

// Bullet's manifold list grows by doubling the first time the world reaches a new number of
// touching pairs; starting it large keeps steps on the way up from allocating.
class ReservedDispatcher : public btCollisionDispatcher {
 public:
  ReservedDispatcher(btCollisionConfiguration* configuration, int manifolds)
      : btCollisionDispatcher(configuration) {
    m_manifoldsPtr.reserve(manifolds);
  }
};

// The solver's scratch pools grow the same way with the number of contacts being solved.
class ReservedSolver : public btSequentialImpulseConstraintSolver {
 public:
  explicit ReservedSolver(int contacts) {
    m_tmpSolverBodyPool.reserve(contacts);
    m_tmpSolverContactConstraintPool.reserve(contacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * contacts);
    m_tmpSolverContactRollingFrictionConstraintPool.reserve(contacts);
    m_orderTmpConstraintPool.reserve(contacts);
    m_orderFrictionConstraintPool.reserve(2 * contacts);
  }
};

struct WorldState {
  WorldState();
  ~WorldState();

  btDefaultCollisionConfiguration configuration;
  ReservedDispatcher dispatcher{&configuration, 1024};
  btDbvtBroadphase broadphase;
  ReservedSolver solver{512};
  OwnMotionWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter pairFilter{*this};
  LayerMatrix layers;
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};

  std::vector<Collider> colliders;
  std::vector<std::uint32_t> freeSlots;
  ContactTracker contacts;

  // Reused by overlapSphere so a query allocates nothing.
  btSphereShape querySphere{1.0f};
  btCollisionObject queryObject;
  std::vector<std::uint32_t> querySlots;

  bool pairMatters(const Collider& a, const Collider& b) const;
  bool blocksCharacter(const Collider& character, const Collider& other) const {
    return !other.isTrigger && layers.collide(character.layer, other.layer);
  }

  Collider* find(std::uint32_t index, std::uint32_t generation, bool wantCharacter);
  const Collider* find(std::uint32_t index, std::uint32_t generation, bool wantCharacter) const;
  Collider& slotOf(const btCollisionObject* object) {
    return colliders[std::size_t(object->getUserIndex())];
  }
  const Collider& slotOf(const btCollisionObject* object) const {
    return colliders[std::size_t(object->getUserIndex())];
  }

  std::uint32_t allocateSlot();
  void addToWorld(Collider& c);
  void removeFromWorld(Collider& c);
  void release(std::uint32_t index);
};

}  // namespace qv::physics_detail
