#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "input/input_tap.h"
#include "platform/core/handle.h"
#include "platform/input/gamepad.h"

namespace qv {

class Button;
class FixedJoystick;
class InputState;
class Scene;
class UiSystem;

// A game controller on the game's screens, and the keyboard's keys for the action controls.
// While the on-screen stick is up (play) the left stick steers through the raw input's axes and
// the face buttons hold the action controls the way a thumb on them would: A attacks, X walks
// (or swims), Y creeps, the right shoulder eats, Start pauses; the keys J, L, C, K and P hold the
// same controls, and the mouse's right button holds attack while its left one drags the stick.
// Elsewhere (menus, panels) the stick moves a pointer over the screen and A taps
// with it, so every button the mouse can reach, the pad can too. B is the back key and the left
// shoulder Jump wherever the player is (the devices map those two).
class GamepadControls final : public InputTap {
 public:
  // Finds, once per scene, the on-screen sticks and the buttons each action drives, by the
  // handler they are bound to.
  void sceneLoaded(Scene& scene);
  void sceneUnloading();

  // One frame of the pad's pointer over the menus. Returns where the pointer went when the pad
  // moved it, for the system cursor to follow.
  std::optional<glm::vec2> apply(const GamepadState& pad, UiSystem& ui, InputState& raw,
                                 float dt_s);
  // The pad whose buttons hold the action controls; none without a window.
  void setPad(const GamepadState* pad) { pad_ = pad; }
  // One frame of the action controls, from the pad's buttons and the keys together, as the
  // frame's button events so that a recording keeps them; lets go of them off the play screen.
  // While a full-screen ad blocks the input they are left alone.
  void frameInput(FrameInput& frame) override;
  // The on-screen stick is up: the player is steering an animal.
  bool steering() const;
  // The attack control, when one is on screen and can be pressed.
  Button* onScreenAttack() const { return onScreen(Action::Attack); }
  // Lets go of every control the pad holds without a click, as a full-screen ad comes up.
  void cancel();

 private:
  enum class Action : std::uint8_t { Attack, Walk, Creep, Eat, Pause };
  static constexpr std::size_t kActionCount = 5;

  struct Bound {
    std::vector<Ref<Button>> buttons;  // in scene order; the first one on screen is used
    Ref<Button> held;
  };

  Button* onScreen(Action action) const;

  std::array<Bound, kActionCount> bound_{};
  std::vector<Ref<FixedJoystick>> sticks_;
  const GamepadState* pad_ = nullptr;
  bool placed_ = false;
};

}  // namespace qv
