/*
 * Checks a shape description and builds the Bullet shape for it, throwing at the first bad value.
 * Bullet's mesh and compound shapes keep raw pointers, so the result owns the arrays and the child
 * shape they refer to. A non-zero centre wraps the base shape in a one-child compound, which
 * shape() then returns instead.
 */
#include "platform/physics/collider_shape.h"

#include <cmath>
#include <string>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"

namespace qv::physics_detail {
namespace {

[[noreturn]] void reject(UserId userId, const std::string& what) {
  throw PhysicsError("physics: collider for userId " + std::to_string(userId) + ": " + what);
}

bool positiveFinite(float v) {
  return std::isfinite(v) && v > 0.0f;
}

std::unique_ptr<btCollisionShape> makeMesh(const ShapeDesc& desc, UserId userId,
                                           ColliderShape& out) {
  if (desc.indices.empty() || desc.indices.size() % 3 != 0)
    reject(userId, "mesh needs a non-empty index list whose length is a multiple of 3, got " +
                       std::to_string(desc.indices.size()));
  out.meshVertices.reserve(desc.vertices.size() * 3);
  for (const glm::vec3& v : desc.vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      reject(userId, "mesh vertex is not finite");
    out.meshVertices.insert(out.meshVertices.end(), {v.x, v.y, v.z});
  }
  out.meshIndices.reserve(desc.indices.size());
  for (std::uint32_t i : desc.indices) {
    // With 4 vertices, index 3 passes and 4 is rejected, so Bullet never reads past meshVertices.
    if (i >= desc.vertices.size())
      reject(userId, "mesh index " + std::to_string(i) + " is past the " +
                         std::to_string(desc.vertices.size()) + " vertices");
    out.meshIndices.push_back(static_cast<int>(i));
  }
  // Bullet reads these buffers in place, so they must be full by now and must not reallocate
  // later; moving the struct keeps their addresses. Each stride spans three elements: one triangle
  // or one vertex.
  out.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(out.meshIndices.size() / 3), out.meshIndices.data(), 3 * int(sizeof(int)),
      static_cast<int>(desc.vertices.size()), out.meshVertices.data(), 3 * int(sizeof(btScalar)));
  return std::make_unique<btBvhTriangleMeshShape>(out.meshArrays.get(), true);
}

}  // namespace

ColliderShape makeColliderShape(const ShapeDesc& desc, UserId userId) {
  ColliderShape out;
  switch (desc.kind) {
    case ShapeKind::Box:
      if (!positiveFinite(desc.halfExtents.x) || !positiveFinite(desc.halfExtents.y) ||
          !positiveFinite(desc.halfExtents.z))
        reject(userId, "box half-extents must be positive");
      out.base = std::make_unique<btBoxShape>(toBt(desc.halfExtents));
      break;
    case ShapeKind::Sphere:
      if (!positiveFinite(desc.radius)) reject(userId, "sphere radius must be positive");
      out.base = std::make_unique<btSphereShape>(desc.radius);
      break;
    case ShapeKind::Capsule:
      if (!positiveFinite(desc.radius) || !positiveFinite(desc.height))
        reject(userId, "capsule radius and height must be positive");
      // Radius 0.5 and height 2 give a cylinder of 1; at height 1 or less it is 0, which leaves a
      // sphere.
      out.base = std::make_unique<btCapsuleShape>(desc.radius,
                                                  bulletCapsuleCylinder(desc.radius, desc.height));
      break;
    case ShapeKind::Mesh:
      out.base = makeMesh(desc, userId, out);
      break;
  }
  if (desc.centre != glm::vec3(0.0f)) {
    // The compound does not own its child, so base stays in out; offset is declared after base and
    // is therefore destroyed first.
    out.offset = std::make_unique<btCompoundShape>(false, 1);
    btTransform local;
    local.setIdentity();
    local.setOrigin(toBt(desc.centre));
    out.offset->addChildShape(local, out.base.get());
  }
  return out;
}

}  // namespace qv::physics_detail
