/*
 * Collects ground and obstacle triangles in the input's vertex and index arrays, and condenses the
 * whole input into one 64-bit hash. Shapes take the current vertex count as the base of their
 * indices, so several can share the arrays.
 */
#include "platform/navigation/nav_mesh_input.h"

#include <array>

#include "platform/core/fnv1a.h"

namespace qv {
namespace {

void appendBox(std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices,
               const glm::vec3& centre, const glm::vec3& half, const glm::quat& rotation) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  for (int i = 0; i < 8; ++i) {
    // Bit 0 of i picks the side on x, bit 1 on y and bit 2 on z, so corner 5 is (+x, -y, +z).
    // kFaces is written for this numbering.
    const glm::vec3 corner((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                           (i & 4) ? half.z : -half.z);
    vertices.push_back(centre + rotation * corner);
  }
  // Two triangles per face; winding is irrelevant for blocking geometry.
  static constexpr std::array<std::uint32_t, 36> kFaces = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6,
                                                           0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7,
                                                           0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  for (const std::uint32_t index : kFaces) indices.push_back(base + index);
}

}  // namespace

void NavMeshInput::addWalkableRectangle(float minX, float minZ, float maxX, float maxZ, float y) {
  const auto base = static_cast<std::uint32_t>(walkableVertices.size());
  walkableVertices.insert(walkableVertices.end(),
                          {{minX, y, minZ}, {minX, y, maxZ}, {maxX, y, maxZ}, {maxX, y, minZ}});
  // Splits the rectangle along the diagonal from minX,minZ to maxX,maxZ; with base 8 the indices
  // are 8, 9, 10 and 8, 10, 11.
  walkableIndices.insert(walkableIndices.end(),
                         {base, base + 1, base + 2, base, base + 2, base + 3});
}

void NavMeshInput::addObstacleBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                                  const glm::quat& rotation) {
  appendBox(obstacleVertices, obstacleIndices, centre, halfExtents, rotation);
}

std::uint64_t hashNavMeshInput(const NavMeshInput& input) {
  static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
  Fnv1a h;
  h.array(input.walkableVertices);
  h.array(input.walkableIndices);
  h.array(input.obstacleVertices);
  h.array(input.obstacleIndices);
  const NavMeshSettings& s = input.settings;
  // Settings are listed by hand: one added to NavMeshSettings but not here would leave the hash
  // unchanged when it changes.
  for (const float f : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb,
                        s.agentMaxSlope_deg, s.regionMinSize, s.regionMergeSize, s.edgeMaxLength,
                        s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError}) {
    h.value(f);
  }
  h.value(s.tileSize_cells);
  return h.result();
}

}  // namespace qv
