#pragma once

#include <glm/vec2.hpp>

#include "platform/core/component_type.h"

namespace qv {

class RectTransform;

// The on-screen stick ("FixedJoystick", on the object named "Fixed Joystick"): its own rectangle
// is the background, `handle` the knob that follows the thumb. A pointer that goes down on the
// background drags the stick until it comes up; then the knob snaps back to the centre.
//
// The stick may also float: a pointer that lands on no control, within its reach, drags it from
// where it landed, and the whole stick moves there until the pointer comes up. A thumb need not
// find the stick first, and a mouse, which has one pointer, steers from anywhere while its right
// button holds attack.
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
  // Where a pointer on no control starts a floating drag: a finger within this share of the
  // screen's width from its left edge (0: only on the stick), the mouse anywhere if allowed.
  float fingerReach = 0.0f;
  bool mouseAnywhere = false;

  static void describe(FieldTableBuilder<FixedJoystick>& t);

  float horizontal() const { return axes().x; }
  float vertical() const { return axes().y; }
  glm::vec2 axes() const;

  // A pointer went down on the stick. The drag lasts until release(), which hiding the stick
  // also calls: a finger held through a hidden stick must lift before it steers again.
  void grab();
  // Whether a pointer landing on no control at `screen` (pixels, +y up) floats the stick there.
  bool floatsFrom(bool mouse, glm::vec2 screen, glm::vec2 screenSize_px) const;
  // A floating drag from `origin` (screen pixels, +y up): the stick moves there until release().
  void grabAt(glm::vec2 origin);
  bool dragging() const { return dragging_; }
  bool floating() const { return floating_; }
  // The held pointer at `pointer` (screen pixels, +y up) against the laid-out background.
  void drag(glm::vec2 pointer, const RectTransform& background);
  void release();

  void onStart() override;
  void onDeactivated() override;

 private:
  void placeHandle(glm::vec2 knob_refPx);
  void placeBackground(glm::vec2 shift_refPx);

  bool dragging_ = false;
  bool floating_ = false;
  glm::vec2 origin_{0.0f};  // screen pixels: the floating drag's centre
  glm::vec2 dragAxes_{0.0f};
  glm::vec2 handleRestMin_{0.0f};
  glm::vec2 handleRestMax_{0.0f};
  bool handleRestKnown_ = false;
  RectTransform* background_ = nullptr;  // its own rectangle, resolved at start
  glm::vec2 backgroundRestMin_{0.0f};
  glm::vec2 backgroundRestMax_{0.0f};
};

}  // namespace qv
