/*
 * Feeds hand-built SDL events to SdlInput::handle and checks what arrives in InputState and
 * KeyboardJoystick. Neither a window nor SDL's event queue is involved: the helpers fill in an
 * SDL_Event and the tests pass it straight on. Each handle call may change both targets, since
 * keys go to buttons, to the stick or to both. InputState keeps press and release edges until
 * beginFrame, so tests call it between steps to tell a new edge from an old one.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace qv {
namespace {

// The event starts zeroed, so fields a test does not set hold 0 rather than leftover bytes. A
// nonzero repeat marks a key-down that SDL sends while the key stays held.
SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = sym;
  event.key.repeat = repeat;
  return event;
}

// SDL gives finger positions as fractions of the window, 0 to 1, so x and y here are not pixels.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

// which names the mouse device. SDL_TOUCH_MOUSEID there marks a click that SDL made from a touch;
// the tests use 0 for a real mouse. x and y are in window points, unlike a finger's fractions.
SDL_Event mouseButton(Uint32 type, Uint32 which, Uint8 button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.which = which;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// For a size change data1 is the new width and data2 the new height; focus loss uses neither.
SDL_Event windowEvent(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = id;
  event.window.data1 = data1;
  event.window.data2 = data2;
  return event;
}

TEST(SdlInput, KeycodesMapToGameAndStickKeys) {
  struct Case {
    SDL_Keycode sym;
    std::optional<Key> key;
    std::optional<StickKey> stick;
  };
  // An empty optional means the key has no such role. The arrows fill both columns because they
  // serve as game keys and steer the stick, while W, A, S and D only steer. SDLK_x stands for an
  // unbound key and must give nothing in either column.
  const Case cases[] = {
      {SDLK_ESCAPE, Key::Back, {}},
      {SDLK_AC_BACK, Key::Back, {}},
      {SDLK_t, Key::T, {}},
      {SDLK_SPACE, Key::Jump, {}},
      {SDLK_w, {}, StickKey::W},
      {SDLK_a, {}, StickKey::A},
      {SDLK_s, {}, StickKey::S},
      {SDLK_d, {}, StickKey::D},
      {SDLK_UP, Key::Up, StickKey::Up},
      {SDLK_LEFT, Key::Left, StickKey::Left},
      {SDLK_DOWN, Key::Down, StickKey::Down},
      {SDLK_RIGHT, Key::Right, StickKey::Right},
      {SDLK_TAB, Key::Tab, {}},
      {SDLK_RSHIFT, Key::Shift, {}},
      {SDLK_RETURN, Key::Enter, {}},
      {SDLK_KP_ENTER, Key::Enter, {}},
      {SDLK_j, Key::Attack, {}},
      {SDLK_k, Key::Eat, {}},
      {SDLK_l, Key::Walk, {}},
      {SDLK_c, Key::Creep, {}},
      {SDLK_p, Key::Pause, {}},
      {SDLK_x, {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyFromSdl(c.sym), c.key) << SDL_GetKeyName(c.sym);
    EXPECT_EQ(stickKeyFromSdl(c.sym), c.stick) << SDL_GetKeyName(c.sym);
  }
}

TEST(SdlInput, KeyRepeatMakesNoNewPress) {
  SdlInput sdl(800, 600);
  InputState input;
  KeyboardJoystick stick;
  sdl.handle(keyEvent(SDL_KEYDOWN, SDLK_t), input, stick);
  EXPECT_TRUE(input.pressed(Key::T));
  // Ends the frame of the first press, so a pressed edge seen after this could only come from the
  // repeat event.
  input.beginFrame();
  sdl.handle(keyEvent(SDL_KEYDOWN, SDLK_t, 1), input, stick);
  EXPECT_TRUE(input.held(Key::T));
  EXPECT_FALSE(input.pressed(Key::T));
  sdl.handle(keyEvent(SDL_KEYUP, SDLK_t), input, stick);
  EXPECT_TRUE(input.released(Key::T));

  sdl.handle(keyEvent(SDL_KEYDOWN, SDLK_UP), input, stick);
  sdl.handle(keyEvent(SDL_KEYDOWN, SDLK_a), input, stick);
  // Up and A together give (-1, 1), scaled to length 1: each part becomes 1/√2, about 0.7071, so a
  // diagonal is no faster than a straight push.
  EXPECT_NEAR(stick.axes().x, -0.70710678f, 1e-6f);
  EXPECT_NEAR(stick.axes().y, 0.70710678f, 1e-6f);
}

TEST(SdlInput, FingersAndMouseAreSeparatePointersInWindowPixels) {
  SdlInput sdl(800, 600);
  InputState input;
  KeyboardJoystick stick;
  sdl.handle(fingerEvent(SDL_FINGERDOWN, 77, 0.25f, 0.5f), input, stick);
  sdl.handle(fingerEvent(SDL_FINGERDOWN, 12, 0.75f, 0.1f), input, stick);
  // SDL's own copy of the touch as a mouse click must not press the mouse pointer.
  sdl.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 200, 300), input,
             stick);
  // Slots are handed out in order of touch, whatever the finger ids: 77 comes first and gets
  // pointer 1, 12 gets pointer 2. In the 800x600 window, 0.25 and 0.5 become 200 and 300.
  EXPECT_TRUE(input.pointer(1).button.pressed);
  EXPECT_EQ(input.pointer(1).position_px, glm::vec2(200.0f, 300.0f));
  EXPECT_TRUE(input.pointer(2).button.held);
  EXPECT_EQ(input.pointer(2).position_px, glm::vec2(600.0f, 60.0f));
  EXPECT_FALSE(input.pointer(kMousePointer).button.held);

  sdl.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT, 5, 5), input, stick);
  EXPECT_FALSE(input.pointer(kMousePointer).button.held) << "only the left button clicks";
  EXPECT_TRUE(input.pressed(Key::RightButton)) << "the right one holds attack";
  sdl.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, SDL_BUTTON_RIGHT, 5, 5), input,
             stick);
  EXPECT_TRUE(input.held(Key::RightButton)) << "a touch's copy lets go of nothing";
  sdl.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 5, 6), input, stick);
  EXPECT_TRUE(input.pointer(kMousePointer).button.pressed);
  EXPECT_EQ(input.pointer(kMousePointer).position_px, glm::vec2(5.0f, 6.0f));

  // The first finger lifts; a new finger takes its free slot, at the window's new size.
  input.beginFrame();
  sdl.handle(fingerEvent(SDL_FINGERUP, 77, 0.3f, 0.5f), input, stick);
  EXPECT_TRUE(input.pointer(1).button.released);
  sdl.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 500), input, stick);
  sdl.handle(fingerEvent(SDL_FINGERDOWN, 99, 0.5f, 0.5f), input, stick);
  EXPECT_TRUE(input.pointer(1).button.pressed);
  EXPECT_EQ(input.pointer(1).position_px, glm::vec2(500.0f, 250.0f));
  // Finger 12 still owns slot 2 after the other slot changed hands, and its fractions now scale by
  // 1000x500, giving 100 and 100.
  sdl.handle(fingerEvent(SDL_FINGERMOTION, 12, 0.1f, 0.2f), input, stick);
  EXPECT_EQ(input.pointer(2).position_px, glm::vec2(100.0f, 100.0f));
}

// On a high-DPI screen SDL reports window points; the UI lays out in drawable pixels.
TEST(SdlInput, PointsBecomeDrawablePixelsOnAHighDpiScreen) {
  SdlInput sdl(640, 360);
  sdl.setPixelScale({2.0f, 2.0f});
  InputState input;
  KeyboardJoystick stick;
  sdl.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 100, 50), input, stick);
  EXPECT_EQ(input.pointer(kMousePointer).position_px, glm::vec2(200.0f, 100.0f));
  sdl.handle(fingerEvent(SDL_FINGERDOWN, 3, 0.5f, 0.25f), input, stick);
  // Fractions go through both the window size and the pixel scale: 0.5 * 640 * 2 = 640 and 0.25 *
  // 360 * 2 = 180.
  EXPECT_EQ(input.pointer(1).position_px, glm::vec2(640.0f, 180.0f));
}

TEST(SdlInput, FocusLossReleasesEverything) {
  SdlInput sdl(800, 600);
  InputState input;
  KeyboardJoystick stick;
  sdl.handle(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), input, stick);
  sdl.handle(keyEvent(SDL_KEYDOWN, SDLK_d), input, stick);
  sdl.handle(fingerEvent(SDL_FINGERDOWN, 5, 0.5f, 0.5f), input, stick);
  // Clears the press edges first, so the releases checked below come from the focus loss. No
  // key-up or finger-up event is sent.
  input.beginFrame();
  sdl.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), input, stick);
  EXPECT_TRUE(input.released(Key::Back));
  EXPECT_FALSE(input.held(Key::Back));
  EXPECT_TRUE(input.pointer(1).button.released);
  EXPECT_EQ(stick.axes(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace qv
