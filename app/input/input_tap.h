#pragma once

#include <array>
#include <cstddef>

#include "platform/core/handle.h"

namespace qv {

class Button;
class InputState;
class Runtime;
class UiSystem;

// A control pressed or released as the console does it: on the button itself, for controls that
// have no place on screen a pointer could hit.
struct ButtonEvent {
  enum class Kind : unsigned char { Press, Release, Click };
  Ref<Button> button;
  Kind kind = Kind::Click;
};

// What enters one frame, at the frame's input step: the input state after the window's and the
// console's events, and the direct button events of this frame. Taps may add to both (a bot),
// read them (a recorder) or replace them (a replay).
struct FrameInput {
  static constexpr std::size_t kMaxButtonEvents = 8;

  InputState& input;
  UiSystem& ui;
  Runtime& runtime;
  std::array<ButtonEvent, kMaxButtonEvents> buttons{};
  std::size_t buttonCount = 0;

  // False when the frame already holds kMaxButtonEvents.
  bool add(Button& button, ButtonEvent::Kind kind);
  void clearButtons() { buttonCount = 0; }
};

class InputTap {
 public:
  virtual ~InputTap() = default;
  // Called once per frame, before ad events and before pointers reach the controls.
  virtual void frameInput(FrameInput& frame) = 0;
};

}  // namespace qv
