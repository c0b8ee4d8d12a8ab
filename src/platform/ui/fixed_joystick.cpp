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
      .field("deadZone", &FixedJoystick::deadZone, "share of the knob's travel");
}

void FixedJoystick::onStart() {
  if (RectTransform* knob = handle.get()) {
    handleRestMin_ = knob->offsetMin;
    handleRestMax_ = knob->offsetMax;
    handleRestKnown_ = true;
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
  dragAxes_ = glm::vec2(0.0f);
}

void FixedJoystick::drag(glm::vec2 pointer, const RectTransform& background) {
  if (!dragging_) return;
  dragAxes_ = glm::vec2(0.0f);
  const ScreenRect& rect = background.screenRect();
  const float travel_px = 0.5f * std::min(rect.size().x, rect.size().y) * handleRange;
  const glm::vec2 delta = pointer - rect.center();
  if (!(travel_px > 0.0f) || !std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
  glm::vec2 deflection = delta / travel_px;
  const float length = glm::length(deflection);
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
}

void FixedJoystick::placeHandle(glm::vec2 knob_refPx) {
  RectTransform* knob = handle.get();
  if (!knob || !handleRestKnown_) return;
  knob->offsetMin = handleRestMin_ + knob_refPx;
  knob->offsetMax = handleRestMax_ + knob_refPx;
}

}  // namespace qv
