#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component_type.h"
#include "platform/physics/physics_types.h"

namespace qv {

class Rigidbody;
class ScenePhysics;

// Base of the collider components. The body is made when the component first becomes active and
// enabled, disabled while it is not (its trigger contacts end with exits at the next step) and
// removed when the object is destroyed. Its layer is the object's layer when the body is made.
//
// Which kind of body, decided when it is made:
//   - dynamic:   the object has a Rigidbody that is not kinematic, and nothing else moves it;
//   - kinematic: the object or an ancestor carries a component that moves it by code (a kinematic
//                Rigidbody, a CharacterController, a NavMeshAgent); the body follows the object's
//                transform every step, so contacts with the player fire;
//   - static:    otherwise. Static colliders never follow their object: a collider whose object
//                is moved by code needs a kinematic Rigidbody.
// An object with a CharacterController has no other body of its own: the controller is its
// collider, so colliders on that same object are not made.
class Collider : public Component {
 public:
  glm::vec3 center{0.0f};  // in the object's local units
  bool isTrigger = false;

  ~Collider() override;

  // The shape in the object's local units, before the object's scale.
  virtual ShapeDesc localShape() const = 0;

  // What the body is or will be, from the hierarchy as it stands.
  BodyKind intendedKind() const;
  bool hasBody() const { return body_.valid(); }
  BodyId body() const { return body_; }
  BodyKind kind() const { return kind_; }

  void onActivated() override;
  void onDeactivated() override;

 protected:
  template <class T>
  static void describeCommon(FieldTableBuilder<T>& t) {
    t.template field<glm::vec3>("center", &T::center,
                                "offset from the object's origin, local units")
        .template field<bool>("isTrigger", &T::isTrigger,
                              "reports enter and exit instead of blocking");
  }

 private:
  friend class ScenePhysics;
  friend class Rigidbody;

  void makeBody(ScenePhysics& physics);
  void applyRigidbody(const Rigidbody& rb);

  ScenePhysics* physics_ = nullptr;  // set while the body exists
  BodyId body_;
  BodyKind kind_ = BodyKind::Static;
  bool bodyEnabled_ = false;
  std::size_t slot_ = 0;  // in the physics' list of moving colliders
  // The pose last given to or read from the world, to notice code moving a dynamic body's object.
  glm::vec3 syncedPosition_{0.0f};
  glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

class BoxCollider final : public Collider {
 public:
  glm::vec3 size{1.0f};

  static void describe(FieldTableBuilder<BoxCollider>& t);
  ShapeDesc localShape() const override;
};

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;

  static void describe(FieldTableBuilder<SphereCollider>& t);
  ShapeDesc localShape() const override;
};

// Upright along the object's Y axis.
class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;

  static void describe(FieldTableBuilder<CapsuleCollider>& t);
  ShapeDesc localShape() const override;
};

// Triangles of level geometry (terrain); static only, so a mesh under a moving object is refused
// with a warning when its body would be made.
class MeshCollider final : public Collider {
 public:
  std::vector<glm::vec3> vertices;
  std::vector<int32_t> indices;

  static void describe(FieldTableBuilder<MeshCollider>& t);
  ShapeDesc localShape() const override;

 private:
  mutable std::vector<std::uint32_t> unsignedIndices_;
};

}  // namespace qv
