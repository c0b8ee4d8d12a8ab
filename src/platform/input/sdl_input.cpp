/*
 * Translates one SDL event at a time into calls on InputState and KeyboardJoystick. Keys go
 * through two separate lookups, one for game keys and one for steering; the mouse uses its fixed
 * pointer, and each finger keeps one slot from touch to lift. Positions are scaled to drawable
 * pixels before they are passed on. Losing focus clears the input state, the steering and the
 * finger slots together.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>

namespace qv {

// Matches key codes, which follow the keyboard layout, not physical positions. Keys without a
// meaning give nullopt and are skipped by handle().
std::optional<Key> keyFromSdl(std::int32_t keycode) {
  switch (keycode) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Back;
    case SDLK_t:
      return Key::T;
    case SDLK_SPACE:
      return Key::Jump;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Key::Shift;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_j:
      return Key::Attack;
    case SDLK_k:
      return Key::Eat;
    case SDLK_l:
      return Key::Walk;
    case SDLK_c:
      return Key::Creep;
    case SDLK_p:
      return Key::Pause;
    default:
      return std::nullopt;
  }
}

std::optional<StickKey> stickKeyFromSdl(std::int32_t keycode) {
  switch (keycode) {
    case SDLK_w:
      return StickKey::W;
    case SDLK_a:
      return StickKey::A;
    case SDLK_s:
      return StickKey::S;
    case SDLK_d:
      return StickKey::D;
    case SDLK_UP:
      return StickKey::Up;
    case SDLK_LEFT:
      return StickKey::Left;
    case SDLK_DOWN:
      return StickKey::Down;
    case SDLK_RIGHT:
      return StickKey::Right;
    default:
      return std::nullopt;
  }
}

SdlInput::SdlInput(int windowWidth, int windowHeight)
    : windowWidth_(static_cast<float>(windowWidth)),
      windowHeight_(static_cast<float>(windowHeight)) {}

// Finds the finger's slot or, if claim is set, gives it the lowest free one. Only a finger going
// down claims, so one that found slots 1 to 4 taken stays ignored until it lifts and touches
// again, even if a slot frees meanwhile. The search starts at 1 to leave the mouse's slot alone.
std::optional<std::size_t> SdlInput::fingerPointer(std::int64_t finger, bool claim) {
  for (std::size_t slot = 1; slot < kMaxPointers; ++slot) {
    if (fingers_[slot] == finger) return slot;
  }
  if (!claim) return std::nullopt;
  for (std::size_t slot = 1; slot < kMaxPointers; ++slot) {
    if (!fingers_[slot]) {
      fingers_[slot] = finger;
      return slot;
    }
  }
  return std::nullopt;  // more fingers than slots: the extra ones are ignored
}

void SdlInput::handle(const SDL_Event& event, InputState& state, KeyboardJoystick& stick) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      // The system's auto-repeat is not a new press.
      if (down && event.key.repeat != 0) return;
      if (const auto key = keyFromSdl(event.key.keysym.sym)) {
        down ? state.keyDown(*key) : state.keyUp(*key);
      }
      // Looked up as well as the game key, not instead of it: an arrow key has both meanings, and
      // its release must reach both.
      if (const auto key = stickKeyFromSdl(event.key.keysym.sym)) stick.setKey(*key, down);
      return;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      state.pointerMove(kMousePointer, pixels(static_cast<float>(event.motion.x),
                                              static_cast<float>(event.motion.y)));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // The right button acts as a key, so its position is not used; buttons other than left and
      // right are dropped.
      if (event.button.button == SDL_BUTTON_RIGHT) {
        down ? state.keyDown(Key::RightButton) : state.keyUp(Key::RightButton);
        return;
      }
      if (event.button.button != SDL_BUTTON_LEFT) return;
      const glm::vec2 at =
          pixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      down ? state.pointerDown(kMousePointer, at) : state.pointerUp(kMousePointer, at);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const auto slot = fingerPointer(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (!slot) return;
      // Touch positions come normalised to 0..1 of the window.
      const glm::vec2 at = pixels(event.tfinger.x * windowWidth_, event.tfinger.y * windowHeight_);
      if (event.type == SDL_FINGERDOWN) {
        state.pointerDown(*slot, at);
      } else if (event.type == SDL_FINGERMOTION) {
        state.pointerMove(*slot, at);
      } else {
        state.pointerUp(*slot, at);
        // Freed only after the pointer is released, so the next finger to touch can take the slot.
        fingers_[*slot].reset();
      }
      return;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // Later touches are scaled by this size, so a stale one would put them in the wrong place.
        windowWidth_ = static_cast<float>(event.window.data1);
        windowHeight_ = static_cast<float>(event.window.data2);
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        state.releaseAll();
        stick.releaseAll();
        // A finger still on the screen has lost its slot, so its later moves and its lift are
        // ignored until it touches anew.
        fingers_.fill(std::nullopt);
      }
      return;
    default:
      return;
  }
}

}  // namespace qv
