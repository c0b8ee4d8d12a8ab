#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace qv {

// Defaults suit animal-sized agents on levels of up to a few hundred units across.
struct NavMeshSettings {
  float cellSize = 0.3f;       // horizontal voxel size, world units
  float cellHeight = 0.2f;     // vertical voxel size, world units
  float agentRadius = 0.5f;    // clearance kept from walls and obstacles
  float agentHeight = 2.0f;    // minimum headroom
  float agentMaxClimb = 0.4f;  // highest step an agent walks up
  float agentMaxSlope_deg = 45.0f;
  float regionMinSize = 8.0f;  // islands smaller than this many cells (per side) are dropped
  float regionMergeSize = 20.0f;
  float edgeMaxLength = 12.0f;        // world units
  float edgeMaxError = 1.3f;          // cells
  float detailSampleDistance = 6.0f;  // cells
  float detailSampleMaxError = 1.0f;  // cells
  int tileSize_cells = 128;           // tiles keep each polygon mesh under the 16-bit vertex limit
};

// World-space geometry a navmesh is built from. Walkable triangles may be wound either way;
// those steeper than the slope limit are ignored. Obstacle triangles only block: they carve the
// walkable surface and their tops never become walkable.
struct NavMeshInput {
  std::vector<glm::vec3> walkableVertices;
  std::vector<std::uint32_t> walkableIndices;
  std::vector<glm::vec3> obstacleVertices;
  std::vector<std::uint32_t> obstacleIndices;
  NavMeshSettings settings;

  // A flat rectangle at height y, spanning min..max on the XZ plane.
  void addWalkableRectangle(float minX, float minZ, float maxX, float maxZ, float y);
  void addObstacleBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                      const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
};

// Stable across runs and machines of the same byte order: covers every vertex, index and setting.
std::uint64_t hashNavMeshInput(const NavMeshInput& input);

}  // namespace qv
