/*
 * Turns collider components into bodies of the physics world. On first activation makeBody picks
 * the kind from the hierarchy, gets the shape from the subclass through localShape, applies the
 * object's world scale and creates the body; later activations only enable it again. If no body
 * could be made, physics_ stays null and the next activation starts over. A Rigidbody on the same
 * object supplies the mass and, for a dynamic body, gravity, freezes, drag and starting velocity.
 */
#include "platform/scene_physics/collider.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/scene_physics/character_controller.h"
#include "platform/scene_physics/object_ids.h"
#include "platform/scene_physics/rigidbody.h"
#include "platform/scene_physics/scene_physics.h"

namespace qv {
namespace {

// Movers are found by interface, so a new component that moves its object counts as soon as it
// derives from ObjectMover.
bool hasMover(const SceneObject& o) {
  for (Component* c : o.components()) {
    if (dynamic_cast<const ObjectMover*>(c)) return true;
  }
  return false;
}

// Column lengths of the world matrix: the object's scale as the world sees it.
glm::vec3 worldScale(const Transform& t) {
  const glm::mat4 m = t.localToWorld();
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// Scales its own copy of the description. A mesh's vertices are only a view, so the scaled points
// are stored in meshScratch, which must outlive the returned value.
ShapeDesc scaled(ShapeDesc s, const glm::vec3& scale, std::vector<glm::vec3>& meshScratch) {
  s.centre *= scale;
  switch (s.kind) {
    case ShapeKind::Box:
      s.halfExtents *= scale;
      break;
    case ShapeKind::Sphere:
      // A sphere stays round under uneven scale, so the largest axis decides: radius 0.5 at scale
      // (1, 3, 2) becomes 1.5.
      s.radius *= std::max(scale.x, std::max(scale.y, scale.z));
      break;
    case ShapeKind::Capsule:
      // Y runs along the capsule and stretches only its height, while the larger of X and Z sets
      // the radius: radius 0.5 and height 2 at scale (2, 3, 1) become 1 and 6.
      s.radius *= std::max(scale.x, scale.z);
      s.height *= scale.y;
      break;
    case ShapeKind::Mesh:
      meshScratch.assign(s.vertices.begin(), s.vertices.end());
      for (glm::vec3& v : meshScratch) v *= scale;
      s.vertices = meshScratch;
      break;
  }
  return s;
}

}  // namespace

// Needed when the component goes while its object lives on, since onDeactivated withdraws only for
// a destroyed object.
Collider::~Collider() {
  if (physics_) physics_->withdraw(*this);
}

BodyKind Collider::intendedKind() const {
  const SceneObject& self = object();
  const Rigidbody* rb = self.getComponent<Rigidbody>();
  bool movedByOthers = false;
  for (Component* c : self.components()) {
    // The object's own Rigidbody is left out here because isKinematic decides its case below.
    if (c != rb && dynamic_cast<const ObjectMover*>(c)) movedByOthers = true;
  }
  // A moving ancestor carries this object along, so the walk goes up until it meets the first
  // mover or the root.
  for (const SceneObject* up = self.parent(); up && !movedByOthers; up = up->parent()) {
    movedByOthers = hasMover(*up);
  }
  // Another mover outweighs the Rigidbody: a non-kinematic one below an object with a NavMeshAgent
  // still gives Kinematic, so simulation and code do not both drive the same transform.
  if (rb && !rb->isKinematic && !movedByOthers) return BodyKind::Dynamic;
  if (rb || movedByOthers) return BodyKind::Kinematic;
  return BodyKind::Static;
}

void Collider::onActivated() {
  if (physics_) {
    physics_->world().setEnabled(body_, true);
    bodyEnabled_ = true;
    return;
  }
  if (ScenePhysics* physics = services().physics) makeBody(*physics);
}

void Collider::onDeactivated() {
  if (!physics_) return;
  if (object().destroyed()) {
    // Gone at once, silently: no event may name it from here on.
    physics_->withdraw(*this);
    return;
  }
  physics_->world().setEnabled(body_, false);
  bodyEnabled_ = false;
}

void Collider::makeBody(ScenePhysics& physics) {
  if (object().getComponent<CharacterController>()) return;
  const Transform& t = transform();
  BodyDesc desc;
  desc.kind = intendedKind();
  desc.shape = localShape();
  desc.isTrigger = isTrigger;
  desc.userId = userIdOf(object());
  desc.position = t.position();
  desc.rotation = t.rotation();
  Rigidbody* rb = object().getComponent<Rigidbody>();
  if (rb) desc.mass_kg = rb->mass;
  // A negative layer would wrap to a huge unsigned number in the cast below, so it is refused with
  // a warning.
  if (object().layer() < 0) {
    logWarning("PHYSICS", object().path() + ": layer " + std::to_string(object().layer()) +
                              " is out of range; the collider takes no part");
    return;
  }
  desc.layer = static_cast<std::uint32_t>(object().layer());
  std::vector<glm::vec3> meshScratch;  // the world copies what it keeps
  // The description now refers to buffers in this component and in meshScratch; both have to stay
  // unchanged until createBody returns.
  desc.shape = scaled(desc.shape, worldScale(t), meshScratch);
  try {
    body_ = physics.world().createBody(desc);
  } catch (const PhysicsError& e) {
    logWarning("PHYSICS", object().path() + ": " + e.what() + "; the collider takes no part");
    return;
  }
  kind_ = desc.kind;
  bodyEnabled_ = true;
  // The starting pose counts as already synced. With the default values left in, an object placed
  // away from the origin would look as if code had just moved it.
  syncedPosition_ = desc.position;
  syncedRotation_ = desc.rotation;
  // Must come before applyRigidbody, which reaches the world through physics_; makeBody does not
  // set that pointer itself.
  physics.enlist(*this);
  if (rb) {
    rb->collider_ = this;
    applyRigidbody(*rb);
  }
}

void Collider::applyRigidbody(const Rigidbody& rb) {
  // Only a dynamic body is driven by these values: a kinematic one follows its object's transform
  // and a static one stays put.
  if (kind_ != BodyKind::Dynamic) return;
  PhysicsWorld& w = physics_->world();
  w.setUseGravity(body_, rb.useGravity);
  w.setFreeze(body_, rb.freeze());
  w.setDrag(body_, rb.drag, rb.angularDrag);
  w.setLinearVelocity(body_, rb.velocity_);
}

void BoxCollider::describe(FieldTableBuilder<BoxCollider>& t) {
  describeCommon(t);
  t.field("size", &BoxCollider::size, "edge lengths, local units");
}

ShapeDesc BoxCollider::localShape() const {
  ShapeDesc s;
  s.kind = ShapeKind::Box;
  // The field holds full edge lengths and the shape wants halves: size (2, 1, 4) gives (1, 0.5,
  // 2).
  s.halfExtents = size * 0.5f;
  s.centre = center;
  return s;
}

void SphereCollider::describe(FieldTableBuilder<SphereCollider>& t) {
  describeCommon(t);
  t.field("radius", &SphereCollider::radius, "local units");
}

ShapeDesc SphereCollider::localShape() const {
  ShapeDesc s;
  s.kind = ShapeKind::Sphere;
  s.radius = radius;
  s.centre = center;
  return s;
}

void CapsuleCollider::describe(FieldTableBuilder<CapsuleCollider>& t) {
  describeCommon(t);
  t.field("radius", &CapsuleCollider::radius, "local units")
      .field("height", &CapsuleCollider::height, "end to end along local Y, caps included");
}

ShapeDesc CapsuleCollider::localShape() const {
  ShapeDesc s;
  s.kind = ShapeKind::Capsule;
  s.radius = radius;
  s.height = height;
  s.centre = center;
  return s;
}

void MeshCollider::describe(FieldTableBuilder<MeshCollider>& t) {
  describeCommon(t);
  t.field("vertices", &MeshCollider::vertices, "local positions")
      .field("indices", &MeshCollider::indices, "vertex index triples, one per triangle");
}

ShapeDesc MeshCollider::localShape() const {
  // The returned shape refers to this member instead of owning the indices, since a local vector
  // would be gone on return. The next call refills it, so an earlier description should not be
  // kept across calls.
  unsignedIndices_.resize(indices.size());
  const auto vertexCount = static_cast<int32_t>(vertices.size());
  for (std::size_t i = 0; i < indices.size(); ++i) {
    // An index outside the vertices is left for the world to refuse with its message.
    const int32_t v = indices[i];
    // With 4 vertices, 3 stays 3 while -1 and 4 both become UINT32_MAX. Bad entries keep their
    // slot, so the triples after them stay aligned.
    unsignedIndices_[i] = v >= 0 && v < vertexCount ? static_cast<std::uint32_t>(v) : UINT32_MAX;
  }
  ShapeDesc s;
  s.kind = ShapeKind::Mesh;
  s.vertices = vertices;
  s.indices = unsignedIndices_;
  s.centre = center;
  return s;
}

}  // namespace qv
