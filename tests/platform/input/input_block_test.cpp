/*
 * Checks what game code sees of keys, pointers and the stick while a modal overlay blocks input.
 * Key scenarios are scripts of frames, each giving a device event, the block state and the
 * expected button state. A press that was hidden, or cut short by the block, stays hidden until
 * the button is lifted and pressed again.
 */
#include <gtest/gtest.h>

#include "platform/input/input_state.h"

namespace qv {
namespace {

// One frame of the protocol: edges cleared, the frame's device events, then the block decided.
struct Frame {
  const char* event;  // "down", "up" or "" for the back key
  bool blocked;
  bool held, pressed, released;  // what the readers see of the back key
};

void play(InputState& input, const Frame& f) {
  input.beginFrame();
  // Wrapping the event in a string_view compares the text, not the pointers. An empty event
  // matches neither line and leaves the device as it was.
  if (std::string_view(f.event) == "down") input.keyDown(Key::Back);
  if (std::string_view(f.event) == "up") input.keyUp(Key::Back);
  input.setBlocked(f.blocked);
}

TEST(InputBlock, WhatTheReadersSeeOfAKeyAcrossAModalOverlay) {
  struct Case {
    const char* name;
    std::vector<Frame> frames;
  };
  // In the first case the overlay arrives while the key is held, so readers get a release although
  // the finger is still down. The real lift in frame 4 then shows nothing, which keeps the release
  // from being seen twice, and the press in frame 5 counts as new.
  const Case cases[] = {
      {"held before the overlay: released on its first frame, then hidden until lifted",
       {{"down", false, true, true, false},
        {"", true, false, false, true},
        {"", true, false, false, false},
        {"", false, false, false, false},
        {"up", false, false, false, false},
        {"down", false, true, true, false}}},
      {"pressed while blocked: never seen, even after the overlay goes",
       {{"down", true, false, false, false},
        {"", false, false, false, false},
        {"up", false, false, false, false},
        {"down", false, true, true, false}}},
      {"pressed and lifted within the overlay: nothing seen",
       {{"down", true, false, false, false},
        {"up", true, false, false, false},
        {"", false, false, false, false}}},
      {"no overlay: the device as it is",
       {{"down", false, true, true, false}, {"up", false, false, false, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputState input;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      const Frame& f = c.frames[i];
      play(input, f);
      const ButtonState seen = input.key(Key::Back);
      EXPECT_EQ(seen.held, f.held) << "frame " << i;
      EXPECT_EQ(seen.pressed, f.pressed) << "frame " << i;
      EXPECT_EQ(seen.released, f.released) << "frame " << i;
    }
  }
}

TEST(InputBlock, PointersAndTheStickAreHiddenButTheDeviceStaysReadable) {
  InputState input;
  input.beginFrame();
  input.setJoystick({0.5f, 1.0f});
  input.pointerDown(1, {10.0f, 20.0f});
  input.setBlocked(true);
  EXPECT_EQ(input.joystick(), glm::vec2(0.0f));
  EXPECT_FALSE(input.pointer(1).button.pressed);
  // Blocking hides the button but not the position, and devicePointer still reports the real
  // press.
  EXPECT_EQ(input.pointer(1).position_px, glm::vec2(10.0f, 20.0f));
  EXPECT_TRUE(input.devicePointer(1).button.pressed);

  input.beginFrame();
  input.setBlocked(false);
  // The stick has no press to wait out: the value set before the block is visible again at once,
  // without another setJoystick.
  EXPECT_EQ(input.joystick(), glm::vec2(0.5f, 1.0f));
  EXPECT_FALSE(input.pointer(1).button.held) << "the finger that touched the ad stays hidden";
  input.beginFrame();
  input.pointerUp(1, {10.0f, 20.0f});
  input.setBlocked(false);
  EXPECT_FALSE(input.pointer(1).button.released);
}

}  // namespace
}  // namespace qv
