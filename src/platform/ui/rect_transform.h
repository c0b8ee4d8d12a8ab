#pragma once

#include <glm/vec2.hpp>

#include "platform/core/component_type.h"
#include "platform/core/field_codec.h"
#include "platform/ui/screen_rect.h"

namespace qv {

// Where a widget sits inside its parent's rectangle ("RectTransform").
//
// The anchors are shares of the parent's rectangle ((0, 0) its bottom-left corner, (1, 1) its top
// right); the offsets move this rectangle's corners away from the anchored corners, in pixels of
// the canvas's reference resolution. Equal anchors pin a fixed-size element to one point of the
// parent (a HUD corner); anchors 0 and 1 stretch it with the parent (a full-screen panel).
// The object's local scale (x, y) scales the rectangle, and its children with it, about the pivot.
class RectTransform final : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 offsetMin{-50.0f, -50.0f};  // reference pixels
  glm::vec2 offsetMax{50.0f, 50.0f};    // reference pixels

  static void describe(FieldTableBuilder<RectTransform>& t);

  // The rectangle in screen pixels as of the last layout.
  const ScreenRect& screenRect() const { return rect_; }
  // Screen pixels per reference pixel inside this rectangle, as of the last layout.
  glm::vec2 childUnit() const { return childUnit_; }
  // Screen pixels per reference pixel of its own offsets, and offsetMin as it was, at the last
  // layout: what moving the offsets since then will move the rectangle by.
  glm::vec2 offsetUnit() const { return offsetUnit_; }
  glm::vec2 placedOffsetMin() const { return placedOffsetMin_; }

  // Places this rectangle inside `parent`; `unit` is screen pixels per reference pixel on each
  // axis. Returns the unit for the children, which shrink and grow with this object's scale.
  glm::vec2 place(const ScreenRect& parent, glm::vec2 unit);
  // Takes `area` as it is, as the root of a canvas does.
  void cover(const ScreenRect& area, glm::vec2 unit) {
    rect_ = area;
    childUnit_ = unit;
    offsetUnit_ = unit;
    placedOffsetMin_ = offsetMin;
  }

 private:
  ScreenRect rect_;
  glm::vec2 childUnit_{1.0f};
  glm::vec2 offsetUnit_{1.0f};
  glm::vec2 placedOffsetMin_{0.0f};
};

}  // namespace qv
