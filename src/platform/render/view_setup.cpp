/*
 * Builds the matrices and culling planes of a view, from a scene camera or from an eye and a
 * target. Both ways set view and projection first and then pass through finish, which derives the
 * eye, the axes and the planes from them.
 */
#include "platform/render/view_setup.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/transform.h"
#include "platform/scene_view/view_components.h"

namespace qv {

namespace {

void finish(ViewSetup& v) {
  v.viewProjection = v.projection * v.view;
  // The inverse view's columns are the camera's axes and position in the world.
  const glm::mat4 inv = glm::inverse(v.view);
  v.eye = glm::vec3(inv[3]);
  // The view's own +X is the eye's left once the projection has mirrored the world.
  v.right = -glm::normalize(glm::vec3(inv[0]));
  v.up = glm::normalize(glm::vec3(inv[1]));
  extractPlanes(v);
}

}  // namespace

// Turns down only a sphere wholly behind one plane, so one near a corner may pass without being
// visible. With radius 2, a distance of -1.5 passes and -2.5 does not.
bool ViewSetup::sees(const glm::vec3& centre, float radius) const {
  for (const glm::vec4& p : planes) {
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  }
  return true;
}

void extractPlanes(ViewSetup& v) {
  const glm::mat4 m = glm::transpose(v.viewProjection);
  const glm::vec4 rows[4] = {m[0], m[1], m[2], m[3]};
  // A visible point has -w <= x <= w in clip space, so row w plus or minus row x is not negative
  // inside; y and z work alike.
  v.planes = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
              rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
  // Unit normals make the plane distances metres, which sees compares with a radius.
  for (glm::vec4& p : v.planes) p /= glm::length(glm::vec3(p));
}

ViewSetup cameraView(const Camera& camera, const Transform& transform, float aspect) {
  ViewSetup v;
  const glm::vec3 eye = transform.position();
  const glm::quat rotation = transform.rotation();
  const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
  const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
  v.view = glm::lookAt(eye, eye + forward, up);
  const float nearPlane = std::max(camera.nearClipPlane, 0.01f);
  const float farPlane = std::max(camera.farClipPlane, nearPlane + 1.0f);
  // A positive size is half the view's height and selects an orthographic view. Fog and
  // farDetailSize keep their defaults there, so fog starts a million metres out and no far mesh is
  // chosen.
  if (camera.orthographicSize > 0.0f) {
    const float h = camera.orthographicSize;
    v.projection = mirroredForGl(glm::ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane));
  } else {
    const float fov = glm::radians(std::clamp(camera.fieldOfView, 5.0f, 170.0f));
    v.projection = mirroredForGl(glm::perspective(fov, aspect, nearPlane, farPlane));
    // The level's far edge fades into the horizon instead of ending.
    v.fog = {farPlane * 0.12f, farPlane * 0.6f};
    // About twenty pixels of radius on a phone-sized view.
    v.farDetailSize = std::tan(fov * 0.5f) * 0.06f;
  }
  finish(v);
  return v;
}

glm::mat4 mirroredForGl(const glm::mat4& projection) {
  return glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)) * projection;
}

// The view is square, and its up is fixed at +Y, so the target must not lie straight above or
// below the eye.
ViewSetup lookAtView(const glm::vec3& eye, const glm::vec3& target, float fovDegrees,
                     float nearPlane, float farPlane) {
  ViewSetup v;
  v.view = glm::lookAt(eye, target, glm::vec3(0, 1, 0));
  v.projection =
      mirroredForGl(glm::perspective(glm::radians(fovDegrees), 1.0f, nearPlane, farPlane));
  finish(v);
  return v;
}

}  // namespace qv
