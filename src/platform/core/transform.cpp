/*
 * Converts between quaternions, Euler angles and look directions, and computes a Transform's world
 * values from its parents. Reads recurse through owner_.parent() to the root, while world setters
 * undo the parent's part and store only local values. The other world operations, such as lookAt()
 * and rotateAround(), go through those setters.
 */
#include "platform/core/transform.h"

#include <cmath>

#include "platform/core/float_math.h"
#include "platform/core/scene_object.h"

namespace qv {

glm::quat quatFromEulerDegrees(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 eulerDegreesFromQuat(const glm::quat& q) {
  // Inverse of qy * qx * qz: read pitch from the rotated forward's height, yaw from its heading.
  const glm::mat3 m = glm::mat3_cast(q);
  // Forward's height is -sin(pitch). Rounding can push it just past 1, where an arcsine has no
  // value, hence the clamp.
  const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
  const float x = fmath::asin(sinX);
  float y, z;
  if (std::abs(sinX) < 0.9999f) {
    y = fmath::atan2(m[2][0], m[2][2]);
    z = fmath::atan2(m[0][1], m[1][1]);
  } else {
    // Within about a degree of straight up or down, yaw and roll turn about the same axis, so roll
    // is set to 0 and yaw takes both: (90, 30, 10) reads back as (90, 20, 0).
    y = fmath::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    // Negative angles move up a full turn, so -30 is returned as 330.
    if (deg[i] < 0.0f) deg[i] += 360.0f;
  }
  return deg;
}

glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up) {
  const float len = glm::length(direction);
  if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 f = direction / len;
  glm::vec3 r = glm::cross(up, f);
  // A direction parallel to `up` gives no right vector, so world Z stands in for `up`, and +X is
  // the last resort when both lie along Z.
  if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
  if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat angleAxis(float radians, const glm::vec3& axis) {
  // A quaternion holds half the angle: 90 degrees about +Y gives w and y of about 0.707. A
  // non-unit axis would give a non-unit quaternion.
  const float half = radians * 0.5f;
  return glm::quat(fmath::cos(half), axis * fmath::sin(half));
}

glm::quat slerp(const glm::quat& from, const glm::quat& to, float t) {
  float cosAngle = glm::dot(from, to);
  glm::quat end = to;
  if (cosAngle < 0.0f) {
    // q and -q are the same rotation; negating the end when the dot product is negative takes the
    // shorter arc.
    end = -to;
    cosAngle = -cosAngle;
  }
  // Nearly the same rotation: the sine below would divide by almost nothing.
  if (cosAngle > 1.0f - glm::epsilon<float>()) {
    return glm::quat(glm::mix(from.w, end.w, t), glm::mix(from.x, end.x, t),
                     glm::mix(from.y, end.y, t), glm::mix(from.z, end.z, t));
  }
  const float angle = fmath::acos(cosAngle);
  return (fmath::sin((1.0f - t) * angle) * from + fmath::sin(t * angle) * end) / fmath::sin(angle);
}

glm::mat4 Transform::localToWorld() const {
  glm::mat4 m = glm::mat4_cast(localRotation_);
  // Scaling the columns applies scale before rotation, and the parent's matrix goes on last.
  m[0] *= localScale_.x;
  m[1] *= localScale_.y;
  m[2] *= localScale_.z;
  m[3] = glm::vec4(localPosition_, 1.0f);
  if (SceneObject* p = owner_.parent()) return p->transform().localToWorld() * m;
  return m;
}

glm::vec3 Transform::position() const {
  if (SceneObject* p = owner_.parent()) return p->transform().transformPoint(localPosition_);
  return localPosition_;
}

glm::quat Transform::rotation() const {
  if (SceneObject* p = owner_.parent()) return p->transform().rotation() * localRotation_;
  return localRotation_;
}

void Transform::setPosition(const glm::vec3& world) {
  if (SceneObject* p = owner_.parent()) {
    // The parent's inverse includes its scale, so no axis of that scale may be zero. Under a
    // parent at x = 10 with scale 2, world x = 14 is stored as 2.
    localPosition_ = glm::vec3(glm::inverse(p->transform().localToWorld()) * glm::vec4(world, 1));
  } else {
    localPosition_ = world;
  }
}

void Transform::setRotation(const glm::quat& world) {
  if (SceneObject* p = owner_.parent()) {
    localRotation_ = glm::normalize(glm::inverse(p->transform().rotation()) * world);
  } else {
    localRotation_ = glm::normalize(world);
  }
}

glm::vec3 Transform::eulerAngles() const {
  return eulerDegreesFromQuat(rotation());
}
void Transform::setEulerAngles(const glm::vec3& degrees) {
  setRotation(quatFromEulerDegrees(degrees));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 dir = target - position();
  // At the target there is no direction, and the present rotation is kept; lookRotation() would
  // return identity.
  if (glm::length(dir) < 1e-6f) return;
  setRotation(lookRotation(dir, worldUp));
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  const glm::quat q = angleAxis(glm::radians(degrees), glm::normalize(axis));
  // The axis must not be zero. An object at (0, 0, 2) turned 90 degrees about +Y through the
  // origin lands at (2, 0, 0).
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

}  // namespace qv
