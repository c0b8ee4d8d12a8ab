#pragma once

#include <memory>
#include <optional>
#include <span>
#include <stdexcept>

#include "platform/physics/physics_types.h"

namespace qv {

namespace physics_detail {
struct WorldState;
}

// Rejected descriptions at creation time (load time), with what was wrong and which userId it was
// for.
class PhysicsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A Bullet world driven one fixed step at a time. It knows nothing of scene objects: each collider
// carries the engine's UserId, and everything the world reports is in those ids.
//
// Contacts. After step(), contactEvents() holds what began or ended during that step:
//   - trigger enter / exit: a trigger overlapping a non-trigger collider (triggers never pair with
//     triggers, and a pair of two static colliders never counts), decided by an exact shape test
//     on the positions at the end of the step;
//   - collision enter: two solid colliders beginning to touch, where at least one is dynamic, or
//     one is a character and the other kinematic.
// Trigger events come first, then collision enters; each group is sorted by the pair's handle
// indices, so the order never depends on Bullet's internal bookkeeping.
//
// Per-step calls (step, move, kinematic targets, velocities, queries) allocate nothing once the
// world has seen its largest number of pairs; creation and removal may allocate.
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  glm::vec3 gravity() const;
  void setGravity(glm::vec3 gravity);

  // Every layer meets every layer until told otherwise. Meant for set-up: a change re-files every
  // collider with Bullet's broadphase.
  void setLayersCollide(std::uint32_t layerA, std::uint32_t layerB, bool collide);
  bool layersCollide(std::uint32_t layerA, std::uint32_t layerB) const;

  // Throws PhysicsError for a description that cannot make a body (mesh on a moving body, bad
  // sizes, layer out of range, non-positive mass on a dynamic body).
  BodyId createBody(const BodyDesc& desc);
  void removeBody(BodyId id);

  glm::vec3 position(BodyId id) const;
  glm::quat rotation(BodyId id) const;
  // Teleports: the body is there at once, with no sweep and no velocity gained.
  void setPosition(BodyId id, glm::vec3 position);
  void setRotation(BodyId id, glm::quat rotation);

  // A disabled body takes part in nothing; its ongoing trigger contacts end with exit events at
  // the next step.
  void setEnabled(BodyId id, bool enabled);
  bool enabled(BodyId id) const;

  // Dynamic bodies.
  glm::vec3 linearVelocity(BodyId id) const;
  void setLinearVelocity(BodyId id, glm::vec3 velocity);
  void setUseGravity(BodyId id, bool useGravity);
  void setFreeze(BodyId id, FreezeFlags freeze);
  // Velocity is scaled by 1 / (1 + drag * dt) each step, as game engines define drag.
  void setDrag(BodyId id, float linearDrag, float angularDrag);

  // Kinematic bodies: where the body will be at the end of the next step. The solver sees the
  // implied velocity, so dynamic bodies in the way are pushed and contacts fire.
  void setKinematicTarget(BodyId id, glm::vec3 position, glm::quat rotation);

  // Exactly one step of dt seconds.
  void step(float dt);
  std::span<const ContactEvent> contactEvents() const;

  // Character controllers: an upright capsule moved by move() at once, outside the step. Throws
  // PhysicsError like createBody.
  CharacterId createCharacter(const CharacterDesc& desc);
  void removeCharacter(CharacterId id);
  // Slides along whatever blocks it (static, kinematic and dynamic colliders; never triggers),
  // climbs steps up to the step offset and does not walk up slopes steeper than the slope limit.
  CharacterMove move(CharacterId id, glm::vec3 displacement);
  glm::vec3 position(CharacterId id) const;
  void setPosition(CharacterId id, glm::vec3 position);
  // Standing on something after the last move (or after the last teleport's ground probe).
  bool grounded(CharacterId id) const;
  // World-space box around the capsule.
  Bounds bounds(CharacterId id) const;
  void setEnabled(CharacterId id, bool enabled);

  // Closest non-trigger collider on layerMask along the ray; colliders containing the origin are
  // not hit. direction need not be normalised.
  std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                std::uint32_t layerMask = kAllLayers) const;
  // The first collider that filter lets stop a sphere of radius swept from origin along direction
  // for maxDistance; distance is how far the sphere's centre went before touching it. One that the
  // sphere already touches at origin is met at distance 0; one it starts deep inside may be met
  // there too or not at all, as Bullet's convex cast decides.
  std::optional<RayHit> sweepSphere(glm::vec3 origin, float radius, glm::vec3 direction,
                                    float maxDistance, const SweepFilter& filter) const;
  // Colliders on layerMask overlapping the sphere, each once, by handle index; writes at most
  // out.size() and returns how many were written.
  std::size_t overlapSphere(glm::vec3 centre, float radius, std::uint32_t layerMask,
                            std::span<UserId> out, bool includeTriggers = false) const;

 private:
  std::unique_ptr<physics_detail::WorldState> state_;
};

}  // namespace qv
