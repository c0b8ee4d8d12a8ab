/*
 * Checks the raw input state: keys and pointers with their one-frame press and release edges, and
 * the joystick's range. Device events change the state at once, and beginFrame clears the edges
 * while leaving held buttons held. The tests play events between those calls and compare the three
 * button flags together.
 */
#include "platform/input/input_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qv {
namespace {

struct Edges {
  bool held, pressed, released;
  friend bool operator==(const Edges&, const Edges&) = default;
};

Edges edgesOf(const ButtonState& b) {
  return {b.held, b.pressed, b.released};
}

// Lets a failed comparison print the three flags by name; without it the test library would show
// only raw bytes.
std::ostream& operator<<(std::ostream& out, const Edges& e) {
  return out << "{held " << e.held << ", pressed " << e.pressed << ", released " << e.released
             << "}";
}

TEST(InputState, KeyEdgesLastOneFrame) {
  for (const KeyName& entry : kKeyNames) {
    SCOPED_TRACE(entry.name);
    InputState input;
    const Key key = entry.key;

    input.beginFrame();
    input.keyDown(key);
    EXPECT_EQ(edgesOf(input.key(key)), (Edges{true, true, false}));

    input.beginFrame();
    input.keyDown(key);  // key repeat while held
    EXPECT_EQ(edgesOf(input.key(key)), (Edges{true, false, false}));

    input.beginFrame();
    input.keyUp(key);
    EXPECT_EQ(edgesOf(input.key(key)), (Edges{false, false, true}));

    input.beginFrame();
    // Lifting a key that is not held must not produce a second release edge.
    input.keyUp(key);
    EXPECT_EQ(edgesOf(input.key(key)), (Edges{false, false, false}));

    // A tap between two frames is still seen as a press.
    input.keyDown(key);
    // No new frame has begun since the last check, so both edges gather in the same one: the key
    // ends up not held, yet pressed and released are both set.
    input.keyUp(key);
    EXPECT_EQ(edgesOf(input.key(key)), (Edges{false, true, true}));
    for (const KeyName& other : kKeyNames) {
      if (other.key != key) {
        EXPECT_EQ(edgesOf(input.key(other.key)), (Edges{}));
      }
    }
  }
}

TEST(InputState, PointersKeepTheirPositionAndEdges) {
  InputState input;
  input.pointerMove(kMousePointer, {10.0f, 20.0f});
  input.pointerDown(2, {300.0f, 400.0f});
  EXPECT_EQ(input.pointer(kMousePointer).position_px, glm::vec2(10.0f, 20.0f));
  // Moving a pointer that was never pressed updates its position without creating an edge.
  EXPECT_EQ(edgesOf(input.pointer(kMousePointer).button), (Edges{}));
  EXPECT_EQ(edgesOf(input.pointer(2).button), (Edges{true, true, false}));

  input.beginFrame();
  input.pointerMove(2, {310.0f, 390.0f});
  EXPECT_EQ(edgesOf(input.pointer(2).button), (Edges{true, false, false}));
  input.pointerUp(2, {320.0f, 380.0f});
  EXPECT_EQ(edgesOf(input.pointer(2).button), (Edges{false, false, true}));
  EXPECT_EQ(input.pointer(2).position_px, glm::vec2(320.0f, 380.0f));

  // Valid pointer numbers end at kMaxPointers - 1, so this is the first one out of range.
  input.pointerDown(kMaxPointers, {1.0f, 1.0f});  // no such pointer: ignored
  input.pointerMove(kMaxPointers + 7, {1.0f, 1.0f});
}

TEST(InputState, ReleaseAllEndsEverythingHeldWithAReleaseEdge) {
  InputState input;
  input.keyDown(Key::Back);
  input.pointerDown(1, {5.0f, 5.0f});
  // Starting a new frame clears the press edges, so only the releases should remain in the checks
  // below.
  input.beginFrame();
  input.releaseAll();
  EXPECT_EQ(edgesOf(input.key(Key::Back)), (Edges{false, false, true}));
  // A key that was not held gets no release edge.
  EXPECT_EQ(edgesOf(input.key(Key::T)), (Edges{}));
  EXPECT_EQ(edgesOf(input.pointer(1).button), (Edges{false, false, true}));
}

TEST(InputState, JoystickAxesAreClampedToTheUnitRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    glm::vec2 set, read;
  };
  // Each axis is handled on its own: a NaN becomes 0 while the other axis keeps its 0.5, and
  // infinities end at the nearest limit. NaN needs its own rule because its ordered comparisons
  // are false, so it can slip through a plain clamp.
  const Case cases[] = {{{0.25f, -0.75f}, {0.25f, -0.75f}},
                        {{1.0f, -1.0f}, {1.0f, -1.0f}},
                        {{1.5f, -3.0f}, {1.0f, -1.0f}},
                        {{nan, 0.5f}, {0.0f, 0.5f}},
                        {{-inf, inf}, {-1.0f, 1.0f}}};
  for (const Case& c : cases) {
    InputState input;
    input.setJoystick(c.set);
    EXPECT_EQ(input.joystick(), c.read) << c.set.x << "," << c.set.y;
  }
}

}  // namespace
}  // namespace qv
