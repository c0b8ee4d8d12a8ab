#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "platform/core/component_type.h"
#include "platform/core/field_codec.h"

namespace qv {

// What an object looks like: a model from assets/models/, tinted, with the material state that
// gameplay may write (a building's per-level texture and shader). Objects without one draw
// nothing; the renderer reads these fields every frame and never writes them.
class MeshRenderer final : public Component {
 public:
  std::string model;                    // file name under assets/models/, without ".json"
  Color color{1.0f, 1.0f, 1.0f, 1.0f};  // multiplies the model's own colours
  std::string mainTexture;              // the texture gameplay chose; empty keeps the model's look
  bool unlit = false;                   // drawn without sun or shadow, as flat colour
  bool castShadows = true;
  glm::vec3 scale{1.0f};  // model space, before the object's own transform: sizes ground and water

  static void describe(FieldTableBuilder<MeshRenderer>& t);

  // A strike landed on what this draws, at scene time `time_s`, pushing it along `away` (world,
  // horizontal): the renderer flashes it and jolts it back for a moment. Presentation only;
  // nothing in play reads it.
  void markStruck(double time_s, glm::vec3 away) {
    struckAt_s_ = time_s;
    struckAway_ = away;
  }
  double struckAt_s() const { return struckAt_s_; }
  glm::vec3 struckAway() const { return struckAway_; }

 private:
  double struckAt_s_ = -1e9;  // long ago: no flash at the scene's start
  glm::vec3 struckAway_{0.0f};
};

// A view into the world. The renderer draws the main view from the active camera of highest
// `depth`; a camera marked `minimap` draws into the HUD's minimap instead.
class Camera final : public Component {
 public:
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearClipPlane = 0.3f;     // world units
  float farClipPlane = 400.0f;    // world units
  float orthographicSize = 0.0f;  // half the view's height in world units; 0 is a perspective view
  int32_t depth = 0;
  bool minimap = false;

  static void describe(FieldTableBuilder<Camera>& t);
};

void registerRenderComponents();

}  // namespace qv
