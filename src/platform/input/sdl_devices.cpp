/*
 * Gathers one frame of input from SDL. The poll drains the event queue, passing keys, mouse and
 * touch to SdlInput, opening or closing controllers as they come and go, and noting what happened
 * to the window. Controller buttons and sticks are not taken from events: they are sampled once
 * after the queue is empty and compared with the held state of the poll before, which is where
 * their pressed and released edges come from. A pixel scale, refreshed when the window changes
 * size, is shared with SdlInput and also used to place the cursor.
 */
#include "platform/input/sdl_devices.h"

#include <SDL.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <string>
#include <utility>

#include "platform/core/log.h"

namespace qv {
namespace {

// Indexed by PadButton's value, so the order here must match that enum.
constexpr SDL_GameControllerButton kSdlButtons[kPadButtonCount] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_START,
};

float axis(SDL_GameController* pad, SDL_GameControllerAxis which) {
  return static_cast<float>(SDL_GameControllerGetAxis(pad, which)) / 32767.0f;
}

// Raises an edge only when the state differs from the last sample. It never clears edges, so
// poll() must do that first or a press would last for many frames.
void setButton(ButtonState& b, bool down) {
  if (down && !b.held) b.pressed = true;
  if (!down && b.held) b.released = true;
  b.held = down;
}

}  // namespace

namespace {

glm::ivec2 windowSize(SDL_Window* window) {
  glm::ivec2 size{1, 1};
  SDL_GetWindowSize(window, &size.x, &size.y);
  return size;
}

}  // namespace

SdlDevices::SdlDevices(SDL_Window* window)
    : window_(window), sdl_(windowSize(window).x, windowSize(window).y) {
  // A failure here costs only the controllers: it is logged, and keyboard, mouse and touch go on
  // working.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    logWarning("INPUT", std::string("game controllers are off (") + SDL_GetError() + ")");
  }
  refreshScale();
  // Pads already plugged in arrive as added events on the first poll.
}

SdlDevices::~SdlDevices() {
  // The pads are closed before their subsystem is shut down, as SDL needs it running to close
  // them.
  for (SDL_GameController*& pad : pads_) {
    if (pad) SDL_GameControllerClose(pad);
    pad = nullptr;
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlDevices::refreshScale() {
  int w = 1, h = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  // Keeping the old scale when a size is zero avoids a division by zero here and keeps the scale
  // above zero for warpCursor(), which divides by it. A window 800 wide with a drawable 1600 wide
  // gives a scale of 2.
  if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0) return;
  pixelScale_ = {static_cast<float>(pw) / static_cast<float>(w),
                 static_cast<float>(ph) / static_cast<float>(h)};
  sdl_.setPixelScale(pixelScale_);
}

// Takes a device index, as SDL's added event carries, while closePad() takes an instance id, as
// its removed event does. The two numbers are not interchangeable.
void SdlDevices::openPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A pad announced twice must not take a second slot, or it would be counted twice as connected.
  for (SDL_GameController* pad : pads_) {
    if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;
  }
  // The first free slot is used; when all are taken the new pad is ignored. A failed open leaves
  // the slot null and so still free.
  for (SDL_GameController*& pad : pads_) {
    if (pad) continue;
    pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad)
      logWarning("INPUT", std::string("a controller would not open (") + SDL_GetError() + ")");
    return;
  }
}

void SdlDevices::closePad(std::int32_t instanceId) {
  for (SDL_GameController*& pad : pads_) {
    if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instanceId) {
      SDL_GameControllerClose(pad);
      pad = nullptr;
    }
  }
}

// Read as a whole once the events are in, so a button pressed and released between two frames
// on one pad while another holds it still reads as held.
void SdlDevices::readPads() {
  std::array<bool, kPadButtonCount> down{};
  glm::vec2 stick{0.0f};
  pad_.connected = 0;
  for (SDL_GameController* pad : pads_) {
    if (!pad) continue;
    ++pad_.connected;
    for (std::size_t b = 0; b < kPadButtonCount; ++b) {
      down[b] = down[b] || SDL_GameControllerGetButton(pad, kSdlButtons[b]) != 0;
    }
    glm::vec2 axes =
        stickAxes({axis(pad, SDL_CONTROLLER_AXIS_LEFTX), axis(pad, SDL_CONTROLLER_AXIS_LEFTY)});
    // Opposite directions cancel, and up counts as positive to match the stick's convention. Right
    // and up together give (1, 1), normalised to about (0.71, 0.71), so a diagonal is no faster.
    // The zero check below also keeps normalize() from dividing by zero.
    const glm::vec2 dpad{
        static_cast<float>(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) -
                           SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)),
        static_cast<float>(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP) -
                           SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN))};
    if (dpad != glm::vec2(0.0f)) axes = glm::normalize(dpad);
    if (glm::length(axes) > glm::length(stick)) stick = axes;
  }
  // Runs even with no pad connected: everything then reads as up, so a button held on a pad that
  // was unplugged gets its release.
  for (std::size_t b = 0; b < kPadButtonCount; ++b) setButton(pad_.buttons[b], down[b]);
  pad_.stick = stick;
}

// B and the left shoulder mean the same on every screen: the back key and Jump.
void SdlDevices::padKeys(InputState& raw) const {
  // Only edges are passed on, so a button kept down sends one keyDown and later one keyUp.
  constexpr std::pair<PadButton, Key> kPadKeys[] = {{PadButton::B, Key::Back},
                                                    {PadButton::LeftShoulder, Key::Jump}};
  for (const auto& [button, key] : kPadKeys) {
    if (pad_.button(button).pressed) raw.keyDown(key);
    if (pad_.button(button).released) raw.keyUp(key);
  }
}

WindowEvents SdlDevices::poll(InputState& raw, bool live) {
  WindowEvents window;
  // Held is left as it was, because readPads() compares the new sample with it.
  for (ButtonState& b : pad_.buttons) b.pressed = b.released = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        window.quit = true;
        // Continues the while loop, not the switch, so the event skips the general hand-over to
        // SdlInput below.
        continue;
      case SDL_CONTROLLERDEVICEADDED:
        openPad(event.cdevice.which);
        continue;
      case SDL_CONTROLLERDEVICEREMOVED:
        closePad(event.cdevice.which);
        continue;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
          // A browser tab put in the background only hides its page.
          case SDL_WINDOWEVENT_HIDDEN:
            window.wentAway = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            window.cameBack = true;
            break;
          default:
            break;
        }
        // Focus loss lets go of every key and finger the user held; a script's stay held.
        if (live || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          sdl_.handle(event, raw, keys_);
        }
        // Done whether live or not, so the scale stays right during a scripted run too.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) refreshScale();
        continue;
      case SDL_KEYDOWN:
        // Key repeats are skipped so that holding F11 toggles once.
        if (live && event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0)
          window.toggleFullscreen = true;
        break;
      default:
        break;
    }
    if (live) sdl_.handle(event, raw, keys_);
  }
  if (live) {
    // Must come after the loop, so pads opened in this poll are read, and before padKeys(), which
    // uses the edges it sets.
    readPads();
    padKeys(raw);
  } else {
    pad_ = GamepadState{};
  }
  return window;
}

// The exact comparison with zero relies on stickAxes() cutting out the dead zone; otherwise a
// slightly off-centre stick would block the keys.
glm::vec2 SdlDevices::steering() const {
  return pad_.stick != glm::vec2(0.0f) ? pad_.stick : keys_.axes();
}

// SDL wants window points, so this undoes the pixel scale: x 300 at scale 2 becomes 150.
void SdlDevices::warpCursor(glm::vec2 position_px) {
  SDL_WarpMouseInWindow(window_, static_cast<int>(position_px.x / pixelScale_.x),
                        static_cast<int>(position_px.y / pixelScale_.y));
}

}  // namespace qv
