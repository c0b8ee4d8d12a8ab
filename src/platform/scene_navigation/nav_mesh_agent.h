#pragma once

#include "platform/core/component_type.h"
#include "platform/navigation/nav_crowd.h"
#include "platform/scene_physics/object_mover.h"

namespace qv {

class SceneNavigation;

// An object walked over the scene's navmesh. Every frame, after the frame updates, the agent's
// position and heading are written to its object (it turns along its path at angularSpeed);
// colliders on the object follow as kinematic bodies at the next physics step. Disabling the
// component (or deactivating the object) takes the agent out of the crowd where it stands, keeping
// its destination; enabling it again resumes. Agents made before the scene's navmesh exists join
// it when it is built, with whatever destination and speed they were given meanwhile. Code that
// moves the object's transform warps the agent there.
class NavMeshAgent final : public Component, public ObjectMover {
 public:
  float speed = 3.5f;             // units per second
  float acceleration = 8.0f;      // units per second squared, also the braking rate
  float angularSpeed = 120.0f;    // degrees per second
  float stoppingDistance = 0.0f;  // units short of the destination it comes to rest
  float radius = 0.5f;
  float height = 2.0f;

  static void describe(FieldTableBuilder<NavMeshAgent>& t);

  ~NavMeshAgent() override;

  // Snapped to the navmesh; false if no mesh lies near the point (the old destination stays).
  bool setDestination(const glm::vec3& point);
  // The snapped destination; the agent's position when it has none.
  glm::vec3 destination() const;
  void setSpeed(float unitsPerSecond);
  // Drops the destination: the agent brakes to rest.
  void stop();
  void warp(const glm::vec3& position);
  glm::vec3 velocity() const;
  float remainingDistance() const;
  // In a crowd over a built navmesh.
  bool onNavMesh() const;

  void onActivated() override;
  void onDeactivated() override;

 private:
  friend class SceneNavigation;

  NavCrowd* crowd() const;
  AgentParams params() const;

  SceneNavigation* navigation_ = nullptr;  // set while enlisted
  std::size_t slot_ = 0;
  AgentId id_;
  bool joinFailed_ = false;
  bool hasPendingDestination_ = false;
  glm::vec3 pendingDestination_{0.0f};
  // The pose this agent last wrote, to tell code's moves and turns from its own.
  glm::vec3 placedAt_{0.0f};
  glm::quat facing_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace qv
