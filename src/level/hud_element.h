#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/component_type.h"

namespace qv {

class Button;
class RectTransform;

// One retirable piece of the play HUD (the score, the timer, the life bar, the pause control,
// the camera control), on the object whose animator carries its show and hide states. Playing
// the hide state retires the piece: every button beneath it stops taking presses at once, and
// its rectangle slides off by `slide` over `slide_s`. The show state brings both back.
class HudElement final : public Component {
 public:
  glm::vec2 slide{0.0f, 300.0f};  // reference pixels the rectangle moves by while retired
  float slide_s = 0.25f;          // seconds of game time the slide takes, either way

  static void describe(FieldTableBuilder<HudElement>& t);

  void onCreate() override;
  void onUpdate() override;

  void setShown(bool shown);
  bool shown() const { return shown_; }

 private:
  void collectButtons(SceneObject& o);
  void applyInteractable();
  void place();

  Ref<RectTransform> rect_;
  glm::vec2 restMin_{0.0f};
  glm::vec2 restMax_{0.0f};
  // The buttons beneath, with whether the scene made each one pressable: showing the piece
  // gives each back its own setting.
  struct Held {
    Ref<Button> button;
    bool interactable;
  };
  std::vector<Held> buttons_;
  float retired_ = 0.0f;  // 0 in place, 1 fully slid off
  bool shown_ = true;
};

}  // namespace qv
