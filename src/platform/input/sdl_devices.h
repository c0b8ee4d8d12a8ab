#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>

#include "platform/input/gamepad.h"
#include "platform/input/input_state.h"
#include "platform/input/keyboard_joystick.h"
#include "platform/input/sdl_input.h"

struct SDL_Window;
struct _SDL_GameController;

namespace qv {

// What the window itself went through since the last poll.
struct WindowEvents {
  bool quit = false;              // the window was closed
  bool wentAway = false;          // it lost the focus or was minimised
  bool cameBack = false;          // it has the focus again
  bool toggleFullscreen = false;  // F11
};

// Every input device of the desktop, read from SDL's event queue once a frame: keyboard, mouse,
// touch and game controllers (opened and closed as they are plugged in and out). Keys, pointers
// and the steering keys go into the raw input state; the controllers' buttons and stick are kept
// apart for the app to map, since what a button does depends on the screen.
class SdlDevices {
 public:
  explicit SdlDevices(SDL_Window* window);
  ~SdlDevices();
  SdlDevices(const SdlDevices&) = delete;
  SdlDevices& operator=(const SdlDevices&) = delete;

  // Drains the queue. With `live` false (a script drives the game) only the window's events are
  // reported and nothing reaches the input state, so nothing the user does at the keyboard or
  // to the window changes a scripted run.
  WindowEvents poll(InputState& raw, bool live);

  const GamepadState& gamepad() const { return pad_; }
  // The steering keys and the controllers' sticks together: the stick wins while it is pushed.
  glm::vec2 steering() const;
  // Moves the system's mouse cursor, for a controller pointing at menu buttons.
  void warpCursor(glm::vec2 position_px);

 private:
  static constexpr std::size_t kMaxPads = 4;

  void refreshScale();
  void openPad(int deviceIndex);
  void closePad(std::int32_t instanceId);
  void readPads();
  void padKeys(InputState& raw) const;

  SDL_Window* window_;
  SdlInput sdl_;
  KeyboardJoystick keys_;
  glm::vec2 pixelScale_{1.0f};
  std::array<_SDL_GameController*, kMaxPads> pads_{};
  GamepadState pad_;
};

}  // namespace qv
