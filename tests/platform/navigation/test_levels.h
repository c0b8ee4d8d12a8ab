#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/navigation/nav_mesh.h"

namespace qv::test {

// A flat square field centred on the origin at y = 0.
inline NavMeshInput openField(float halfWidth) {
  NavMeshInput input;
  input.addWalkableRectangle(-halfWidth, -halfWidth, halfWidth, halfWidth, 0.0f);
  return input;
}

// The field with a wall 4 wide, 3 high and 20 long across the straight line between
// (-10, 0, 0) and (10, 0, 0).
constexpr glm::vec3 kWallCentre{0.0f, 1.5f, 0.0f};
constexpr glm::vec3 kWallHalf{2.0f, 1.5f, 10.0f};

inline NavMeshInput fieldWithWall() {
  NavMeshInput input = openField(30.0f);
  input.addObstacleBox(kWallCentre, kWallHalf);
  return input;
}

// The walkable surface sits about one voxel above the ground it was built from, so positions
// are compared on the ground plane.
inline float flatDistance(const glm::vec3& a, const glm::vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

inline std::shared_ptr<NavMesh> buildOrFail(const NavMeshInput& input) {
  NavMeshBuildResult result = NavMesh::build(input);
  EXPECT_TRUE(result) << result.error;
  return result.mesh;
}

}  // namespace qv::test
