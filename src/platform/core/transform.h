#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace qv {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent. World values are
// derived on request by walking up the (shallow) hierarchy; nothing is cached, so a parent's
// move is seen by its children at once.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& object() const { return owner_; }

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p) { localPosition_ = p; }
  void setLocalRotation(const glm::quat& r) { localRotation_ = glm::normalize(r); }
  void setLocalScale(const glm::vec3& s) { localScale_ = s; }

  glm::mat4 localToWorld() const;
  glm::vec3 position() const;
  glm::quat rotation() const;
  void setPosition(const glm::vec3& world);
  void setRotation(const glm::quat& world);

  // Euler angles in degrees, applied as Z, then X, then Y (yaw last), the usual convention of
  // game engines with +Y up.
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 transformPoint(const glm::vec3& local) const;

  // Turns the object so +Z points at the target, with `worldUp` as up.
  void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  // Rotates about an axis through a world point, moving and turning the object.
  void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

 private:
  SceneObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

// Rotations are made with the game's own trigonometry (core/float_math.h), never GLM's, whose
// angleAxis and slerp call the C library's sinf and acosf and so differ between platforms.
glm::quat quatFromEulerDegrees(const glm::vec3& degrees);
glm::vec3 eulerDegreesFromQuat(const glm::quat& q);
// The rotation whose +Z points along `direction` with `up` as up; identity for a zero direction.
glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up = glm::vec3(0, 1, 0));
// A turn of `radians` about the unit vector `axis`.
glm::quat angleAxis(float radians, const glm::vec3& axis);
// The rotation a fraction t of the way from `from` to `to`, along the shorter arc.
glm::quat slerp(const glm::quat& from, const glm::quat& to, float t);

}  // namespace qv
