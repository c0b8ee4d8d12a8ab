#pragma once

#include <array>
#include <glm/glm.hpp>

namespace qv {

class Camera;
class Transform;

// One view of the world: its matrices, the eye and the six planes objects are culled against.
struct ViewSetup {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  glm::vec3 eye{0.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  glm::vec2 fog{1e6f, 2e6f};  // metres where fog starts and where it is full
  // Objects whose bounding radius over their distance is below this draw their far mesh.
  float farDetailSize = 0.0f;
  std::array<glm::vec4, 6> planes{};

  // Whether any part of the sphere may be seen.
  bool sees(const glm::vec3& centre, float radius) const;
};

// The view from a camera component on its object's transform, +Z forward.
ViewSetup cameraView(const Camera& camera, const Transform& transform, float aspect);
// A perspective view from `eye` towards `target`, for pictures of a single model.
ViewSetup lookAtView(const glm::vec3& eye, const glm::vec3& target, float fovDegrees,
                     float nearPlane, float farPlane);
void extractPlanes(ViewSetup& v);
// The world's axes are left-handed (+X lies to the right of +Z, with +Y up) while GL's are
// right-handed: every projection goes through this mirror, or the picture comes out reversed.
glm::mat4 mirroredForGl(const glm::mat4& projection);

}  // namespace qv
