/*
 * Turns anchors, offsets and local scale into a screen rectangle, parents first, since place needs
 * the parent's finished rectangle and the unit passed down from it.
 */
#include "platform/ui/rect_transform.h"

#include <utility>

namespace qv {

void RectTransform::describe(FieldTableBuilder<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin, "share of the parent, (0, 0) bottom left")
      .field("anchorMax", &RectTransform::anchorMax, "share of the parent, (1, 1) top right")
      .field("pivot", &RectTransform::pivot, "share of this rectangle the scale is about")
      .field("offsetMin", &RectTransform::offsetMin, "reference pixels from the anchorMin corner")
      .field("offsetMax", &RectTransform::offsetMax, "reference pixels from the anchorMax corner");
}

glm::vec2 RectTransform::place(const ScreenRect& parent, glm::vec2 unit) {
  const glm::vec2 size = parent.size();
  // A parent from x 0 to 1000, anchors 0.5, offsets -50 and 50 and unit 2 give 400 to 600.
  const glm::vec2 lo = parent.min + anchorMin * size + offsetMin * unit;
  const glm::vec2 hi = parent.min + anchorMax * size + offsetMax * unit;
  const glm::vec2 scale{transform().localScale().x, transform().localScale().y};
  const glm::vec2 about = lo + pivot * (hi - lo);
  // Scaling by 0.5 about a pivot of 0.5 then narrows that to 450 to 550.
  rect_.min = about + (lo - about) * scale;
  rect_.max = about + (hi - about) * scale;
  // A negative scale mirrors the widget; the rectangle itself stays well-formed for hit tests.
  for (int axis = 0; axis < 2; ++axis) {
    if (rect_.min[axis] > rect_.max[axis]) std::swap(rect_.min[axis], rect_.max[axis]);
  }
  offsetUnit_ = unit;
  // Offsets may change before the next layout; FixedJoystick::grabAt uses this copy to find the
  // resting centre.
  placedOffsetMin_ = offsetMin;
  childUnit_ = unit * scale;
  return childUnit_;
}

}  // namespace qv
