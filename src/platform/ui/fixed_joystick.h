#pragma once

#include <glm/vec2.hpp>

#include "platform/core/component_type.h"

namespace qv {

class RectTransform;

// The on-screen stick ("FixedJoystick", on the object named "Fixed Joystick"): its own rectangle
// is the background, `handle` the knob that follows the thumb. A pointer that goes down on the
// background drags the stick until it comes up; then the knob snaps back to the centre.
//
// The axes are -1..1 each, x right and y up (forward). While a pointer drags the stick the drag
// decides them; otherwise the steering keys do (InputState::joystick(), which the console's
// `joystick H V` also sets). A hidden stick reads as at rest, so nothing steers while the
// controls are off screen.
class FixedJoystick final : public Component {
 public:
  Ref<RectTransform> handle;
  float handleRange = 1.0f;  // how far the knob travels, as a share of the background's radius
  float deadZone = 0.1f;     // drags shorter than this share of the travel read as rest

  static void describe(FieldTableBuilder<FixedJoystick>& t);

  float horizontal() const { return axes().x; }
  float vertical() const { return axes().y; }
  glm::vec2 axes() const;

  // A pointer went down on the stick. The drag lasts until release(), which hiding the stick
  // also calls: a finger held through a hidden stick must lift before it steers again.
  void grab();
  bool dragging() const { return dragging_; }
  // The held pointer at `pointer` (screen pixels, +y up) against the laid-out background.
  void drag(glm::vec2 pointer, const RectTransform& background);
  void release();

  void onStart() override;
  void onDeactivated() override;

 private:
  void placeHandle(glm::vec2 knob_refPx);

  bool dragging_ = false;
  glm::vec2 dragAxes_{0.0f};
  glm::vec2 handleRestMin_{0.0f};
  glm::vec2 handleRestMax_{0.0f};
  bool handleRestKnown_ = false;
};

}  // namespace qv
