#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/physics/physics_world.h"

namespace qv {

class CharacterController;
class Collider;
class Scene;
class SceneObject;

struct SceneRayHit {
  SceneObject* object = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

// The physics world of the loaded scene and the colliders in it. Colliders, rigid bodies and
// character controllers enlist themselves as they become active; the app calls sceneLoading when
// a scene is about to begin and stepWorld once per fixed step.
//
// A step: kinematic bodies take their objects' poses as targets, a dynamic body whose object was
// moved by code is placed there, character controllers pick up teleports and those driven by a
// Rigidbody move; the world steps; dynamic bodies write their poses back; then every contact the
// step began or ended reaches the components of both objects, each told the other object. An
// event about an object destroyed (or freed) since is dropped.
class ScenePhysics {
 public:
  ScenePhysics();
  ~ScenePhysics();
  ScenePhysics(const ScenePhysics&) = delete;
  ScenePhysics& operator=(const ScenePhysics&) = delete;

  // A fresh world for the scene about to begin; whatever was enlisted is let go.
  void sceneLoading(Scene& scene);
  void stepWorld(Scene& scene, float dt_s);

  // Closest non-trigger collider on layerMask along the ray (bit n = layer n).
  std::optional<SceneRayHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance, std::uint32_t layerMask = kAllLayers) const;
  // The first collider that filter lets stop a sphere swept from origin along direction; distance
  // is how far the sphere's centre went.
  std::optional<SceneRayHit> sweepSphere(const glm::vec3& origin, float radius,
                                         const glm::vec3& direction, float maxDistance,
                                         const SweepFilter& filter) const;
  // Objects whose colliders on layerMask overlap the sphere, each collider once; writes at most
  // out.size() and returns how many it wrote.
  std::size_t overlapSphere(const glm::vec3& centre, float radius, std::uint32_t layerMask,
                            std::span<SceneObject*> out, bool includeTriggers = false) const;

  glm::vec3 gravity() const { return world_->gravity(); }
  void setGravity(const glm::vec3& gravity) { world_->setGravity(gravity); }

  PhysicsWorld& world() { return *world_; }
  const PhysicsWorld& world() const { return *world_; }

 private:
  friend class Collider;
  friend class CharacterController;

  void enlist(Collider& c);
  void withdraw(Collider& c);
  void enlist(CharacterController& c);
  void withdraw(CharacterController& c);
  void releaseAll();
  void syncBeforeStep(float dt_s);
  void writeBackAfterStep();
  void deliverContacts(Scene& scene);

  std::unique_ptr<PhysicsWorld> world_;
  std::vector<Collider*> movingColliders_;  // kinematic and dynamic
  std::vector<Collider*> staticColliders_;
  std::vector<CharacterController*> characters_;
  std::vector<ContactEvent> events_;  // this step's, copied: handlers may touch the world
  mutable std::vector<UserId> overlapIds_;
};

}  // namespace qv
