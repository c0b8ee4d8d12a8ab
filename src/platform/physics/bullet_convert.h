/*
 * Converts vectors and quaternions between glm and Bullet, component by component with no change
 * of axes or scale, and builds transforms from the results.
 */
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace qv::physics_detail {

inline btVector3 toBt(glm::vec3 v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(glm::quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
  // w goes first here, while btQuaternion above takes it last.
  return {q.w(), q.x(), q.y(), q.z()};
}

inline btTransform makeTransform(glm::vec3 position, glm::quat rotation) {
  return btTransform(toBt(rotation), toBt(position));
}

}  // namespace qv::physics_detail
