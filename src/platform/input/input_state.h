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
// fed in (keys, pointers, and the joystick's axes once all events are in); then setBlocked() says
// whether a modal overlay takes the frame's input; then gameplay reads the state until the next
// beginFrame().
//
// While blocked (a full-screen ad is up) the readers see nothing held and the stick at rest; the
// first blocked frame releases what they saw held. A key or pointer that is down at any time
// while blocked stays hidden from the readers until it comes up and goes down again, so the back
// press that closes an ad never also reaches the menu behind it, and a finger on the ad never
// lands on a button when the ad goes.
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
  void setBlocked(bool blocked);
  bool blocked() const { return blocked_; }

  ButtonState key(Key key) const {
    const std::size_t k = static_cast<std::size_t>(key);
    return seen(keys_[k], keyMasks_[k]);
  }
  bool held(Key key) const { return this->key(key).held; }
  bool pressed(Key key) const { return this->key(key).pressed; }
  bool released(Key key) const { return this->key(key).released; }

  // What the devices say, whatever the block: for the overlay that takes the input.
  const ButtonState& deviceKey(Key key) const { return keys_[static_cast<std::size_t>(key)]; }
  const PointerState& devicePointer(std::size_t pointer) const { return pointers_[pointer]; }

  // x is the horizontal axis (+ right), y the vertical one (+ up, forward).
  glm::vec2 joystick() const { return blocked_ ? glm::vec2(0.0f) : joystick_; }
  PointerState pointer(std::size_t pointer) const {
    return {pointers_[pointer].position_px,
            seen(pointers_[pointer].button, pointerMasks_[pointer])};
  }

 private:
  struct Mask {
    bool hidden = false;
    bool releasedNow = false;  // the readers saw it held when the block began
  };

  static ButtonState seen(const ButtonState& device, const Mask& mask);
  static void mask(const ButtonState& device, bool blocked, Mask& mask);

  std::array<ButtonState, kKeyCount> keys_{};
  std::array<PointerState, kMaxPointers> pointers_{};
  std::array<Mask, kKeyCount> keyMasks_{};
  std::array<Mask, kMaxPointers> pointerMasks_{};
  glm::vec2 joystick_{0.0f};
  bool blocked_ = false;
};

}  // namespace qv
