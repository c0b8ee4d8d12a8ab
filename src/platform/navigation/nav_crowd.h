#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/nav_mesh.h"

class dtCrowd;
class dtNavMeshQuery;

namespace qv {

// A slot index plus the slot's generation, so an id kept after its agent was removed reads as
// stale and every call on it is a harmless no-op.
struct AgentId {
  static constexpr std::uint32_t kNoIndex = 0xffffffffu;
  std::uint32_t index = kNoIndex;
  std::uint32_t generation = 0;

  bool valid() const { return index != kNoIndex; }
  friend bool operator==(const AgentId&, const AgentId&) = default;
};

struct AgentParams {
  float radius = 0.5f;
  float height = 2.0f;
  float speed = 3.5f;               // units per second
  float acceleration = 8.0f;        // units per second squared; also the braking rate
  float stoppingDistance = 0.0f;    // the agent comes to rest this far from its destination
  float angularSpeed_deg = 120.0f;  // how fast desiredHeading() turns, degrees per second
};

struct NavCrowdSettings {
  int capacity = 256;
  float maxAgentRadius = 2.0f;
  // How far from a requested destination the mesh is searched for a point to walk to.
  glm::vec3 destinationSearchExtents{6.0f, 8.0f, 6.0f};
  // How far from a spawn or warp position the mesh is searched.
  glm::vec3 placementSearchExtents{2.0f, 4.0f, 2.0f};
};

class NavCrowd;

struct NavCrowdResult {
  std::unique_ptr<NavCrowd> crowd;  // empty on failure
  std::string error;

  explicit operator bool() const { return crowd != nullptr; }
};

// Agents moving over one navmesh with Detour's steering and local avoidance. All storage is
// sized at creation: setDestination() and update() allocate nothing.
class NavCrowd {
 public:
  static NavCrowdResult create(std::shared_ptr<NavMesh> mesh,
                               const NavCrowdSettings& settings = {});

  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // An invalid id when the crowd is full, the radius exceeds maxAgentRadius, or no mesh lies
  // within placementSearchExtents of the position.
  AgentId addAgent(const glm::vec3& position, const AgentParams& params);
  void removeAgent(AgentId id);
  bool contains(AgentId id) const;
  int agentCount() const { return count_; }
  int capacity() const { return settings_.capacity; }

  // Snaps the point to the mesh within destinationSearchExtents. On failure the previous
  // destination stays. Calling again with the same or a nearby point every frame keeps the
  // current path and only moves its end.
  bool setDestination(AgentId id, const glm::vec3& point);
  // The snapped destination; the agent's own position when it has none.
  glm::vec3 destination(AgentId id) const;
  bool hasDestination(AgentId id) const;
  // Drops the destination; the agent brakes to rest where it is.
  void stop(AgentId id);

  void setSpeed(AgentId id, float speed);
  float speed(AgentId id) const;
  void setStoppingDistance(AgentId id, float distance);
  float stoppingDistance(AgentId id) const;

  // A disabled agent holds its position, leaves avoidance (others walk through it) and keeps its
  // destination; enabling it again resumes from where it stands.
  void setEnabled(AgentId id, bool enabled);
  bool enabled(AgentId id) const;

  // Moves the agent to the nearest mesh point at once, keeping its destination.
  bool warp(AgentId id, const glm::vec3& position);

  void update(float dt_s);

  glm::vec3 position(AgentId id) const;
  glm::vec3 velocity(AgentId id) const;
  // The facing to give the object: unit length on the XZ plane, turned towards the direction
  // of travel at no more than angularSpeed_deg, unchanged while the agent stands.
  glm::vec3 desiredHeading(AgentId id) const;
  // Where the object faces now, so the first turn starts from it; the Y part is ignored.
  void setHeading(AgentId id, const glm::vec3& facing);
  // Along the path where it is known, else in a straight line; 0 without a destination.
  float remainingDistance(AgentId id) const;

  const NavMesh& mesh() const { return *mesh_; }

 private:
  struct Slot;
  struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const;
  };

  NavCrowd(std::shared_ptr<NavMesh> mesh, const NavCrowdSettings& settings);

  Slot* find(AgentId id);
  const Slot* find(AgentId id) const;
  bool snap(const glm::vec3& point, const glm::vec3& extents, glm::vec3& snapped,
            std::uint32_t& ref) const;
  bool snapDestination(const glm::vec3& point, glm::vec3& snapped, std::uint32_t& ref);
  bool enterCrowd(Slot& slot);
  void leaveCrowd(Slot& slot);
  void requestPath(Slot& slot);
  void followDestination(Slot& slot);
  void steerParams(Slot& slot);
  void parkIfResting(Slot& slot, float dt_s);
  void turn(Slot& slot, float dt_s);
  float remaining(const Slot& slot) const;

  std::shared_ptr<NavMesh> mesh_;
  NavCrowdSettings settings_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  int count_ = 0;
  unsigned frame_ = 0;
  struct Snap {
    bool valid = false;
    glm::vec3 point{0.0f};
    glm::vec3 snapped{0.0f};
    std::uint32_t ref = 0;
  };
  Snap lastSnap_;  // the last destination snapped to the mesh, which never changes
};

}  // namespace qv
