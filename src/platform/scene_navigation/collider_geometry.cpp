/*
 * Gathers the static colliders of an object subtree as world-space triangles for the navmesh
 * build, split into walkable ground and obstacles. addObject walks the hierarchy depth first,
 * decides which colliders count and passes each shape, with its object's local-to-world matrix, to
 * addMesh or addBox. Both append to the vectors already in the input, so indices are offset by the
 * vertices found there beforehand.
 */
#include "platform/scene_navigation/collider_geometry.h"

#include <array>

#include "platform/core/component.h"
#include "platform/scene_navigation/nav_layers.h"
#include "platform/scene_physics/character_controller.h"
#include "platform/scene_physics/collider.h"

namespace qv {
namespace {

// Corner i of a box has bit 0, 1, 2 set for +X, +Y, +Z; each face lists its corners in turn.
constexpr std::array<std::array<int, 4>, 6> kBoxFaces{
    {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}}};

// A sphere or capsule is reduced to the box around it: radius 0.5 and height 2 give half extents
// (0.5, 1, 0.5).
glm::vec3 halfExtentsOf(const ShapeDesc& s) {
  switch (s.kind) {
    case ShapeKind::Sphere:
      return glm::vec3(s.radius);
    case ShapeKind::Capsule:
      return {s.radius, s.height * 0.5f, s.radius};
    default:
      return s.halfExtents;
  }
}

void addTriangle(std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices,
                 const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  // Read before the insert, so the indices name the three new vertices. Triangles share no
  // vertices.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void addBox(const glm::mat4& toWorld, const ShapeDesc& s, bool walkable, NavMeshInput& input) {
  const glm::vec3 half = halfExtentsOf(s);
  std::array<glm::vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    // Corner 5 is binary 101, so it lies at +X, -Y, +Z.
    const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    corners[i] = glm::vec3(toWorld * glm::vec4(s.centre + sign * half, 1.0f));
  }
  const glm::vec3 middle = glm::vec3(toWorld * glm::vec4(s.centre, 1.0f));
  auto& vertices = walkable ? input.walkableVertices : input.obstacleVertices;
  auto& indices = walkable ? input.walkableIndices : input.obstacleIndices;
  for (const auto& face : kBoxFaces) {
    const glm::vec3& a = corners[face[0]];
    glm::vec3 b = corners[face[1]];
    const glm::vec3& c = corners[face[2]];
    glm::vec3 d = corners[face[3]];
    glm::vec3 normal = glm::cross(b - a, c - a);
    // Wind every face outward, whatever the corner order and the object's rotation.
    if (glm::dot(normal, (a + c) * 0.5f - middle) < 0.0f) {
      // Swapping b and d reverses the winding. The top face 2, 3, 7, 6 of an unrotated box first
      // gives a normal along -Y, and the swap turns it to +Y. b and d are copies because corners
      // is shared with the later faces.
      std::swap(b, d);
      normal = -normal;
    }
    // A tilted box can keep several faces: turned 45 degrees about Z, it has two that point
    // upward. Steepness is not judged here.
    if (walkable && normal.y <= 0.0f) continue;  // sides and bottom are not ground
    addTriangle(vertices, indices, a, b, c);
    addTriangle(vertices, indices, a, c, d);
  }
}

void addMesh(const glm::mat4& toWorld, const ShapeDesc& s, bool walkable, NavMeshInput& input) {
  auto& vertices = walkable ? input.walkableVertices : input.obstacleVertices;
  auto& indices = walkable ? input.walkableIndices : input.obstacleIndices;
  const auto base = static_cast<std::uint32_t>(vertices.size());
  for (const glm::vec3& v : s.vertices)
    vertices.push_back(glm::vec3(toWorld * glm::vec4(s.centre + v, 1.0f)));
  const auto count = static_cast<std::uint32_t>(s.vertices.size());
  // An incomplete triple at the end is dropped: seven indices give two triangles.
  for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
    // A bad index plus base could name a vertex of another collider, so the whole triangle is
    // skipped.
    if (s.indices[i] >= count || s.indices[i + 1] >= count || s.indices[i + 2] >= count) continue;
    indices.insert(indices.end(),
                   {base + s.indices[i], base + s.indices[i + 1], base + s.indices[i + 2]});
  }
}

void addObject(const SceneObject& o, bool activeOnly, NavMeshInput& input) {
  // Returning here also leaves out everything below the object.
  if (o.destroyed() || (activeOnly && !o.activeInHierarchy())) return;
  // Only the controller object's own colliders are left out; its children are still visited.
  if (!o.getComponent<CharacterController>()) {
    for (const Component* c : o.components()) {
      const auto* collider = dynamic_cast<const Collider*>(c);
      if (!collider || collider->isTrigger || collider->intendedKind() != BodyKind::Static)
        continue;
      const bool walkable = o.layer() == kWalkableLayer;
      const ShapeDesc shape = collider->localShape();
      const glm::mat4 toWorld = o.transform().localToWorld();
      if (shape.kind == ShapeKind::Mesh) {
        addMesh(toWorld, shape, walkable, input);
      } else {
        addBox(toWorld, shape, walkable, input);
      }
    }
  }
  for (const SceneObject* child : o.children()) addObject(*child, activeOnly, input);
}

}  // namespace

void addColliderGeometry(const SceneObject& root, bool activeOnly, NavMeshInput& input) {
  addObject(root, activeOnly, input);
}

}  // namespace qv
