#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/physics_types.h"

namespace qv::physics_detail {

// A Bullet shape with everything it points into: mesh arrays, and the compound that carries a
// centre offset.
struct ColliderShape {
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
  std::unique_ptr<btCollisionShape> base;
  std::unique_ptr<btCompoundShape> offset;

  btCollisionShape* shape() const { return offset ? offset.get() : base.get(); }
};

// Throws PhysicsError naming userId when the description cannot be built.
ColliderShape makeColliderShape(const ShapeDesc& desc, UserId userId);

// Bullet's capsule height is the cylinder alone; ours is the whole capsule.
inline btScalar bulletCapsuleCylinder(float radius, float height) {
  return btScalar(height > 2.0f * radius ? height - 2.0f * radius : 0.0f);
}

}  // namespace qv::physics_detail
