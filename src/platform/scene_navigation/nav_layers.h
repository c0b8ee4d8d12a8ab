#pragma once

namespace qv {

// The layer of walkable ground ("Ground"): non-trigger static colliders on it become the navmesh's
// surface; every other non-trigger static collider under a NavMeshSurface is an obstacle.
inline constexpr int kWalkableLayer = 8;

}  // namespace qv
