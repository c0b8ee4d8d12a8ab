/*
 * Tracks keys and pointers as held flags plus per-frame edges, and hides them from readers while
 * input is blocked. Events change the raw state, setBlocked updates a mask for each button from
 * it, and readers get the two combined. The masks depend on the frame's edges, so beginFrame,
 * events and setBlocked must run in that order.
 */
#include "platform/input/input_state.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

void press(ButtonState& button) {
  if (button.held) return;  // key repeat and doubled events make no new press
  button.held = true;
  button.pressed = true;
}

void release(ButtonState& button) {
  // After releaseAll, the real up event arrives for a button no longer held and makes no second
  // release.
  if (!button.held) return;
  button.held = false;
  button.released = true;
}

float clampAxis(float value) {
  // NaN fails every comparison, so clamp alone would let it through.
  return std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

}  // namespace

void InputState::beginFrame() {
  for (ButtonState& k : keys_) k.pressed = k.released = false;
  for (PointerState& p : pointers_) p.button.pressed = p.button.released = false;
  for (Mask& m : keyMasks_) m.releasedNow = false;
  for (Mask& m : pointerMasks_) m.releasedNow = false;
}

void InputState::setBlocked(bool blocked) {
  blocked_ = blocked;
  for (std::size_t k = 0; k < kKeyCount; ++k) mask(keys_[k], blocked, keyMasks_[k]);
  for (std::size_t p = 0; p < kMaxPointers; ++p)
    mask(pointers_[p].button, blocked, pointerMasks_[p]);
}

// Take a key held when a block begins: the first blocked frame hides it and reports one release,
// and later ones report nothing. If it is still down when the block ends it stays hidden, even in
// the frame it comes up, and the mask clears a frame later or on a new press.
void InputState::mask(const ButtonState& device, bool blocked, Mask& m) {
  if (blocked) {
    // Testing pressed as well catches a tap that went down and up within this frame.
    if (!device.held && !device.pressed) return;
    // Held from an earlier frame and not yet hidden: the readers saw it down.
    if (!m.hidden && device.held && !device.pressed) m.releasedNow = true;
    m.hidden = true;
  } else if (device.pressed || (!device.held && !device.released)) {
    // A fresh press shows at once; one that has come up shows no release it never pressed.
    m.hidden = false;
  }
}

ButtonState InputState::seen(const ButtonState& device, const Mask& m) {
  if (!m.hidden) return device;
  return {false, false, m.releasedNow};
}

void InputState::keyDown(Key key) {
  press(keys_[static_cast<std::size_t>(key)]);
}

void InputState::keyUp(Key key) {
  release(keys_[static_cast<std::size_t>(key)]);
}

void InputState::setJoystick(glm::vec2 axes) {
  joystick_ = {clampAxis(axes.x), clampAxis(axes.y)};
}

void InputState::pointerMove(std::size_t pointer, glm::vec2 position_px) {
  if (pointer < kMaxPointers) pointers_[pointer].position_px = position_px;
}

void InputState::pointerDown(std::size_t pointer, glm::vec2 position_px) {
  if (pointer >= kMaxPointers) return;
  pointers_[pointer].position_px = position_px;
  press(pointers_[pointer].button);
}

void InputState::pointerUp(std::size_t pointer, glm::vec2 position_px) {
  if (pointer >= kMaxPointers) return;
  pointers_[pointer].position_px = position_px;
  release(pointers_[pointer].button);
}

void InputState::releaseAll() {
  for (ButtonState& k : keys_) release(k);
  for (PointerState& p : pointers_) release(p.button);
}

}  // namespace qv
