/*
 * Turns a held pointer into stick axes and moves the knob, and in a floating drag the whole
 * background, by rewriting RectTransform offsets. onStart records the rest offsets that later
 * moves are added to; grab or grabAt opens a drag, drag updates it, and release puts everything
 * back. New offsets reach the screen rectangles only at the next layout.
 */
#include "platform/ui/fixed_joystick.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/input/input_state.h"
#include "platform/ui/rect_transform.h"

namespace qv {

void FixedJoystick::describe(FieldTableBuilder<FixedJoystick>& t) {
  t.field("handle", &FixedJoystick::handle, "the knob's RectTransform")
      .field("handleRange", &FixedJoystick::handleRange, "share of the background's radius")
      .field("deadZone", &FixedJoystick::deadZone, "share of the knob's travel")
      .field("fingerReach", &FixedJoystick::fingerReach,
             "share of the screen's width, from the left")
      .field("mouseAnywhere", &FixedJoystick::mouseAnywhere);
}

void FixedJoystick::onStart() {
  if (RectTransform* knob = handle.get()) {
    handleRestMin_ = knob->offsetMin;
    handleRestMax_ = knob->offsetMax;
    // Until this is set the recorded offsets are zeros, and placeHandle would collapse the knob
    // onto its anchors.
    handleRestKnown_ = true;
  }
  if ((background_ = object().getComponent<RectTransform>())) {
    backgroundRestMin_ = background_->offsetMin;
    backgroundRestMax_ = background_->offsetMax;
  }
}

void FixedJoystick::onDeactivated() {
  release();
}

glm::vec2 FixedJoystick::axes() const {
  if (!isActiveAndEnabled()) return glm::vec2(0.0f);
  if (dragging_) return dragAxes_;
  const InputState* input = services().input;
  return input ? input->joystick() : glm::vec2(0.0f);
}

void FixedJoystick::grab() {
  dragging_ = true;
  // The stick reads as rest, with the keys ignored, until the first drag call.
  dragAxes_ = glm::vec2(0.0f);
}

bool FixedJoystick::floatsFrom(bool mouse, glm::vec2 screen, glm::vec2 screenSize_px) const {
  if (!background_) return false;
  return mouse ? mouseAnywhere : screen.x <= fingerReach * screenSize_px.x;
}

void FixedJoystick::grabAt(glm::vec2 origin) {
  grab();
  if (!background_) return;
  floating_ = true;
  origin_ = origin;
  const glm::vec2 unit = background_->offsetUnit();
  // A zero unit cannot be divided by: the background stays put, but the drag still measures from
  // origin_.
  if (unit.x == 0.0f || unit.y == 0.0f) return;
  // Where the stick stands at rest, even when a drag let go of earlier this frame has moved its
  // offsets back since the rectangle was laid out.
  const glm::vec2 rest = background_->screenRect().center() -
                         (background_->placedOffsetMin() - backgroundRestMin_) * unit;
  // With the resting centre at x 300, a landing at x 500 and 2 screen pixels per reference pixel,
  // the offsets shift by 100.
  placeBackground((origin - rest) / unit);
}

void FixedJoystick::drag(glm::vec2 pointer, const RectTransform& background) {
  if (!dragging_) return;
  dragAxes_ = glm::vec2(0.0f);
  const ScreenRect& rect = background.screenRect();
  const float travel_px = 0.5f * std::min(rect.size().x, rect.size().y) * handleRange;
  // A floating stick's rectangle reaches the landing point only at the next layout.
  const glm::vec2 delta = pointer - (floating_ ? origin_ : rect.center());
  // Written as a negation so that a NaN travel is refused too; the axes stay zero and the knob
  // keeps its last place.
  if (!(travel_px > 0.0f) || !std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
  glm::vec2 deflection = delta / travel_px;
  const float length = glm::length(deflection);
  // Limits the stick to a circle, not a square: a deflection of (3, 4) becomes (0.6, 0.8).
  if (length > 1.0f) deflection /= length;
  if (length >= deadZone) dragAxes_ = deflection;
  // The knob follows the thumb to the edge of its travel, dead zone or not.
  const glm::vec2 unit = background.childUnit();
  if (unit.x != 0.0f && unit.y != 0.0f) placeHandle(deflection * travel_px / unit);
}

void FixedJoystick::release() {
  dragging_ = false;
  dragAxes_ = glm::vec2(0.0f);
  placeHandle(glm::vec2(0.0f));
  // Must come before the flag is cleared; a drag that did not float never moved the background.
  if (floating_) placeBackground(glm::vec2(0.0f));
  floating_ = false;
}

void FixedJoystick::placeHandle(glm::vec2 knob_refPx) {
  RectTransform* knob = handle.get();
  if (!knob || !handleRestKnown_) return;
  // Both corners shift alike, which keeps the knob's size.
  knob->offsetMin = handleRestMin_ + knob_refPx;
  knob->offsetMax = handleRestMax_ + knob_refPx;
}

void FixedJoystick::placeBackground(glm::vec2 shift_refPx) {
  if (!background_) return;
  background_->offsetMin = backgroundRestMin_ + shift_refPx;
  background_->offsetMax = backgroundRestMax_ + shift_refPx;
}

}  // namespace qv
