#pragma once

#include <array>
#include <cstddef>
#include <glm/vec2.hpp>

#include "platform/input/keys.h"

namespace qv {

// A key or pointer button: held now, and whether it went down or up during this frame. A tap that
// goes down and up between two frames is both pressed and released, and not held, so no press is
// lost to a short frame.
struct ButtonState {
  bool held = false;
  bool pressed = false;
  bool released = false;
};

// Pointer 0 is the mouse; the others are fingers on a touch screen, in the order they touched.
inline constexpr std::size_t kMaxPointers = 5;
inline constexpr std::size_t kMousePointer = 0;

struct PointerState {
  glm::vec2 position_px{0.0f};  // window pixels from the top left, +y down
  ButtonState button;
};

// What the player is doing with the controls this frame, in fixed arrays.
//
// Frame protocol: beginFrame() clears the edges of the frame before; then the frame's events are
// fed in (keys, pointers, and the joystick's axes once all events are in); then gameplay reads
// the state until the next beginFrame().
class InputState {
 public:
  void beginFrame();

  void keyDown(Key key);
  void keyUp(Key key);
  // Each axis is clamped to -1..1; a value that is not a number reads as 0 (at rest).
  void setJoystick(glm::vec2 axes);
  // Out-of-range pointers are ignored.
  void pointerMove(std::size_t pointer, glm::vec2 position_px);
  void pointerDown(std::size_t pointer, glm::vec2 position_px);
  void pointerUp(std::size_t pointer, glm::vec2 position_px);
  // When the window loses focus nothing stays held: every held key and pointer is released.
  void releaseAll();

  const ButtonState& key(Key key) const { return keys_[static_cast<std::size_t>(key)]; }
  bool held(Key key) const { return this->key(key).held; }
  bool pressed(Key key) const { return this->key(key).pressed; }
  bool released(Key key) const { return this->key(key).released; }

  // x is the horizontal axis (+ right), y the vertical one (+ up, forward).
  glm::vec2 joystick() const { return joystick_; }
  const PointerState& pointer(std::size_t pointer) const { return pointers_[pointer]; }

 private:
  std::array<ButtonState, kKeyCount> keys_{};
  std::array<PointerState, kMaxPointers> pointers_{};
  glm::vec2 joystick_{0.0f};
};

}  // namespace qv
