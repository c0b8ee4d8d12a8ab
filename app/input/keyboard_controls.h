#pragma once

#include "input/input_tap.h"
#include "platform/core/handle.h"
#include "platform/ui/focus_navigation.h"

namespace qv {

class Button;
class GamepadControls;
class Scene;

// The keyboard round the on-screen buttons. A focus sits on one interactable button: the arrows
// move it to the nearest button that way and Tab (Shift+Tab back) through the buttons in drawing
// order; Enter, or Space off the play screen, presses the focused button and lets it go when the
// key comes up, through the same button events a tap makes, so every handler and sound runs as
// for a click. In play the arrows steer, so only Tab moves the focus, which starts on the attack
// control (the action keys themselves are the gamepad controls' job). Off play, a screen whose
// lead button is still to come (the main menu's Play, while its buttons are revealed) leaves
// the focus empty until that button can be pressed, so an early Enter presses nothing.
//
// The focus ring shows only once the keyboard has moved or pressed: a mouse or a finger hides
// it again.
class KeyboardControls final : public InputTap {
 public:
  explicit KeyboardControls(const GamepadControls& actions) : actions_(actions) {}

  void frameInput(FrameInput& frame) override;
  // Finds the screen's lead button, if it names one.
  void sceneLoaded(const Scene& scene);
  void sceneUnloading();
  // Lets go of the focused button without a click, as a full-screen ad comes up.
  void cancel();

  Button* focused() const { return focus_.focused(); }
  // The button to draw the focus ring on: nothing until the keyboard has been used.
  const Button* ringed() const { return shown_ ? focus_.focused() : nullptr; }

 private:
  const GamepadControls& actions_;
  FocusNavigation focus_;
  Ref<Button> lead_;
  Ref<Button> held_;
  bool shown_ = false;
};

}  // namespace qv
