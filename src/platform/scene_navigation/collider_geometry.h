#pragma once

#include "platform/core/scene_object.h"
#include "platform/navigation/nav_mesh_input.h"

namespace qv {

// Adds the world-space triangles of the colliders on `root` and below it to the navmesh input:
// walkable ground from kWalkableLayer, obstacles from the rest. Triggers and colliders that move
// (kinematic or dynamic) take no part. Box, sphere and capsule colliders count as their boxes;
// of a walkable box only the upward faces are ground.
void addColliderGeometry(const SceneObject& root, bool activeOnly, NavMeshInput& input);

}  // namespace qv
