#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "platform/core/handle.h"
#include "platform/input/gamepad.h"

namespace qv {

class Button;
class FixedJoystick;
class InputState;
class Scene;
class UiSystem;

// A game controller on the game's screens. While the on-screen stick is up (play) the left stick
// steers through the raw input's axes and the face buttons hold the action controls the way a
// thumb on them would: A attacks, X walks (or swims), Y creeps, the right shoulder eats, Start
// pauses. Elsewhere (menus, panels) the stick moves a pointer over the screen and A taps
// with it, so every button the mouse can reach, the pad can too. B is the back key and the left
// shoulder Jump wherever the player is (the devices map those two).
class GamepadControls {
 public:
  // Finds, once per scene, the on-screen sticks and the buttons each action drives, by the
  // handler they are bound to.
  void sceneLoaded(Scene& scene);
  void sceneUnloading();

  // One frame of the pad. Returns where the pointer went when the pad moved it, for the system
  // cursor to follow.
  std::optional<glm::vec2> apply(const GamepadState& pad, UiSystem& ui, InputState& raw,
                                 float dt_s);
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
  bool placed_ = false;
};

}  // namespace qv
