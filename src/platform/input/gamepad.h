#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>

#include "platform/input/input_state.h"

namespace qv {

// The buttons of a game controller the game reads, named by their place on an Xbox-style pad
// (SDL's game controller layout): A bottom, B right, X left, Y top.
enum class PadButton : std::uint8_t { A, B, X, Y, LeftShoulder, RightShoulder, Start };
inline constexpr std::size_t kPadButtonCount = 7;

// Every connected controller together: a button is held while any pad holds it, and the left
// stick (or the d-pad) of whichever pad moves most steers.
struct GamepadState {
  // Below this share of the stick's travel the stick reads as at rest, so a worn stick that
  // does not quite centre leaves the animal standing.
  static constexpr float kDeadZone = 0.2f;

  int connected = 0;
  glm::vec2 stick{0.0f};  // x right, y up (forward), length at most 1
  std::array<ButtonState, kPadButtonCount> buttons{};

  const ButtonState& button(PadButton b) const { return buttons[static_cast<std::size_t>(b)]; }
};

// A raw stick reading (each axis -1..1, +y down as controllers report) with the dead zone taken
// out and the rest rescaled, so just past the dead zone is a slow walk, not a jump in speed.
glm::vec2 stickAxes(glm::vec2 raw);

}  // namespace qv
