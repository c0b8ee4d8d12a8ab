#include "level/hud_element.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace qv {

void HudElement::describe(FieldTableBuilder<HudElement>& t) {
  t.field("slide", &HudElement::slide, "reference pixels moved while retired")
      .field("slide_s", &HudElement::slide_s, "seconds the slide takes");
}

void HudElement::onCreate() {
  rect_ = object().getComponent<RectTransform>();
  if (const RectTransform* r = rect_.get()) {
    restMin_ = r->offsetMin;
    restMax_ = r->offsetMax;
  }
  collectButtons(object());
  retired_ = shown_ ? 0.0f : 1.0f;
  applyInteractable();
  place();
}

void HudElement::collectButtons(SceneObject& o) {
  if (Button* b = o.getComponent<Button>()) buttons_.push_back({b, b->interactable});
  for (SceneObject* child : o.children()) collectButtons(*child);
}

void HudElement::setShown(bool shown) {
  shown_ = shown;
  // Presses stop (or come back) with the state itself, not with the end of the slide, so a
  // retired control cannot be pressed even in the frame that retires it.
  applyInteractable();
}

void HudElement::applyInteractable() {
  for (const Held& held : buttons_) {
    if (Button* button = held.button.get()) button->interactable = shown_ && held.interactable;
  }
}

void HudElement::onUpdate() {
  const float goal = shown_ ? 0.0f : 1.0f;
  if (retired_ == goal) return;
  const float step = slide_s > 0.0f ? time().deltaTime_s / slide_s : 1.0f;
  retired_ = shown_ ? std::max(goal, retired_ - step) : std::min(goal, retired_ + step);
  place();
}

void HudElement::place() {
  RectTransform* r = rect_.get();
  if (!r) return;
  // Eased in and out, so the piece leaves and lands softly.
  const float t = retired_ * retired_ * (3.0f - 2.0f * retired_);
  r->offsetMin = restMin_ + slide * t;
  r->offsetMax = restMax_ + slide * t;
}

}  // namespace qv
