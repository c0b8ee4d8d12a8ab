#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/input/input_state.h"
#include "platform/input/keyboard_joystick.h"
#include "platform/input/keys.h"

union SDL_Event;

namespace qv {

// SDL key codes (SDL_Keycode) to the game's keys: Escape and Android's back key are Back, T is T,
// Space is Jump.
std::optional<Key> keyFromSdl(std::int32_t keycode);
std::optional<StickKey> stickKeyFromSdl(std::int32_t keycode);

// Turns the window's SDL events into input state. Mouse and fingers share one coordinate space,
// the drawable's pixels (what the UI lays out in), so the UI hit-tests both alike; the mouse
// events SDL makes up from touches are dropped so a tap is not seen twice.
class SdlInput {
 public:
  // The window's size as SDL reports window events (points on a high-DPI screen).
  SdlInput(int windowWidth, int windowHeight);

  // Drawable pixels per window point: 2 on a doubled high-DPI screen, 1 elsewhere.
  void setPixelScale(glm::vec2 scale) { pixelScale_ = scale; }

  void handle(const SDL_Event& event, InputState& state, KeyboardJoystick& stick);

 private:
  std::optional<std::size_t> fingerPointer(std::int64_t finger, bool claim);
  glm::vec2 pixels(float x, float y) const { return glm::vec2(x, y) * pixelScale_; }

  float windowWidth_;
  float windowHeight_;
  glm::vec2 pixelScale_{1.0f};
  // Finger id held by each pointer slot; slot 0 is the mouse's.
  std::array<std::optional<std::int64_t>, kMaxPointers> fingers_{};
};

}  // namespace qv
