#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/handle.h"
#include "platform/render/view_setup.h"

namespace qv {

class Camera;
class GameManager;
class Minimap;

// What a person holding the phone can see of the level at one moment: whatever the follow
// camera's picture holds, and whatever stands within the minimap's circle. Walls and hills do not
// hide anything from it; distance and the camera's facing do.
class BotSight {
 public:
  // The play scene's follow camera and minimap, once the level has started.
  void resolve(const GameManager& game);
  // The picture as the last frame left it; call once a frame before asking what it shows.
  void look(glm::vec2 screen_px);
  // Whether a creature standing at `at` (its feet) is in the picture or on the map.
  bool shows(const glm::vec3& at) const;

 private:
  Ref<Camera> camera_;
  Ref<Minimap> minimap_;
  ViewSetup view_;
  bool cameraOn_ = false;
  glm::vec3 mapCentre_{0.0f};
  float mapRadius_ = 0.0f;
};

}  // namespace qv
