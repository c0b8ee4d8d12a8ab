#pragma once

#include <glm/vec3.hpp>
#include <limits>
#include <vector>

#include "platform/core/component_type.h"

namespace qv {

// The third-person camera that trails the chosen animal, after all frame updates. Where the
// ground, a wall, a building or a large prop stands between the animal and that place, the
// camera comes in in front of it at once, rising to look down over the animal, and eases back
// out once the way is clear; with nothing in the way it stands exactly where the follow alone
// puts it.
class PlayerCamera final : public Component {
 public:
  Ref<SceneObject> target;     // what the camera follows; the level controller sets it
  float distance = 3.0f;       // behind the target (in front when followBehind is false)
  float height = 3.0f;         // above the target's origin, in the target's own axes
  float damping = 5.0f;        // position smoothing rate, per second
  bool smoothRotation = true;  // turn smoothly, or look straight at the target
  bool followBehind = true;
  float rotationDamping = 10.0f;  // rotation smoothing rate, per second
  Ref<SceneObject> Obstruction;   // kept for scenes that set it; nothing reads it
  float zoomSpeed = 2.0f;         // kept for scenes that set it; nothing reads it

  static void describe(FieldTableBuilder<PlayerCamera>& t);
  void onAfterUpdate() override;

 private:
  // Where the camera stands: the followed place, or short of what stands before it.
  glm::vec3 clearOfWalls(const glm::vec3& head, float dt_s);

  static constexpr float kNowhere = std::numeric_limits<float>::quiet_NaN();
  glm::vec3 followed_{kNowhere};  // where the follow alone has brought the camera
  glm::vec3 placed_{kNowhere};    // where this component last put it
  // How far from the animal's head the camera may stand while it is pulled in.
  float reach_m_ = std::numeric_limits<float>::infinity();
};

// Circles its target once a level is won: `speed` degrees about the vertical axis through the
// target, every physics step (so the speed follows the step rate, not the frame rate). The target
// may have wandered far from where the level began, so the camera comes up at `offset` from
// wherever the target stands then, looking at it.
class CameraRotate final : public Component {
 public:
  Ref<SceneObject> target;
  float speed = 1.25f;                   // degrees per physics step
  glm::vec3 offset{0.0f, 6.0f, -12.0f};  // world units from the target, when the camera comes up

  static void describe(FieldTableBuilder<CameraRotate>& t);
  void onActivated() override;
  void onPhysicsStep() override;
};

// The minimap's top-down camera: looks straight down, turned with the player's heading. The
// heading is the played animal's mesh's (its object never turns), so with `PlayerMeshes` given,
// `player` becomes the mesh at the chosen character index when the scene starts.
class MinimapCam final : public Component {
 public:
  Ref<SceneObject> player;
  std::vector<Ref<SceneObject>> PlayerMeshes;  // by character index

  static void describe(FieldTableBuilder<MinimapCam>& t);
  void onStart() override;
  void onAfterUpdate() override;
};

}  // namespace qv
