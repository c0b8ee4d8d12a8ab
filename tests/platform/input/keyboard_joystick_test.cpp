/*
 * Checks how held keys and a drag gesture become one stick vector of length at most one. Each test
 * builds its own KeyboardJoystick, changes it through setKey, drag, endDrag or releaseAll, and
 * compares axes() with the expected vector to within 1e-6. Keys and drag share the stick: an
 * active drag, even one at rest, hides the held keys until it ends.
 */
#include "platform/input/keyboard_joystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <initializer_list>

namespace qv {
namespace {

// One over the square root of two, so two perpendicular axes of this size make a vector of length
// one: 0.5 + 0.5 = 1.
constexpr float kDiagonal = 0.70710678f;

void expectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-6f) << what;
}

TEST(KeyboardJoystick, HeldKeysGiveUnitAxes) {
  using K = StickKey;
  struct Case {
    const char* what;
    std::initializer_list<StickKey> held;
    glm::vec2 axes;
  };
  // Opposite keys cancel, and a second key for the same direction adds no weight, so W+Up+D+Right
  // gives the same vector as W+D.
  const Case cases[] = {
      {"nothing", {}, {0.0f, 0.0f}},
      {"W", {K::W}, {0.0f, 1.0f}},
      {"S", {K::S}, {0.0f, -1.0f}},
      {"A", {K::A}, {-1.0f, 0.0f}},
      {"Right", {K::Right}, {1.0f, 0.0f}},
      {"W+D", {K::W, K::D}, {kDiagonal, kDiagonal}},
      {"Down+Left", {K::Down, K::Left}, {-kDiagonal, -kDiagonal}},
      {"W+Up+D+Right", {K::W, K::Up, K::D, K::Right}, {kDiagonal, kDiagonal}},
      {"A+D", {K::A, K::D}, {0.0f, 0.0f}},
      {"W+S+Left", {K::W, K::S, K::Left}, {-1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    KeyboardJoystick stick;
    for (StickKey key : c.held) stick.setKey(key, true);
    expectNear(stick.axes(), c.axes, c.what);
  }
}

TEST(KeyboardJoystick, ReleasingOneOfTwoKeysForADirectionKeepsIt) {
  KeyboardJoystick stick;
  stick.setKey(StickKey::W, true);
  stick.setKey(StickKey::Up, true);
  stick.setKey(StickKey::W, false);
  expectNear(stick.axes(), {0.0f, 1.0f}, "Up still held");
  stick.setKey(StickKey::Up, false);
  expectNear(stick.axes(), {0.0f, 0.0f}, "all up");
}

TEST(KeyboardJoystick, DragIsScaledByTheRadiusAndClampedToLengthOne) {
  struct Case {
    const char* what;
    glm::vec2 drag_px;
    float radius_px;
    glm::vec2 axes;
  };
  // Drag y grows downward and stick y grows upward, so (30, 40) over 100 gives (0.3, -0.4). The
  // drag (300, -400) is 500 long, five radii, and keeps only its direction: (0.6, 0.8). The drag
  // (6, -6) is about 8.5 long, 0.085 of the radius, and counts as rest, while 0.1 passes through
  // unchanged. A zero radius or a NaN also gives rest.
  const Case cases[] = {
      {"half right", {50.0f, 0.0f}, 100.0f, {0.5f, 0.0f}},
      {"screen up is stick up", {0.0f, -100.0f}, 100.0f, {0.0f, 1.0f}},
      {"inside, diagonal", {30.0f, 40.0f}, 100.0f, {0.3f, -0.4f}},
      {"past the rim", {300.0f, -400.0f}, 100.0f, {0.6f, 0.8f}},
      {"inside the dead zone", {6.0f, -6.0f}, 100.0f, {0.0f, 0.0f}},
      {"just outside it", {10.0f, 0.0f}, 100.0f, {0.1f, 0.0f}},
      {"no radius", {50.0f, 0.0f}, 0.0f, {0.0f, 0.0f}},
      {"not a number", {std::nanf(""), 10.0f}, 100.0f, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    KeyboardJoystick stick;
    stick.drag(c.drag_px, c.radius_px);
    expectNear(stick.axes(), c.axes, c.what);
    // The slack covers rounding in a clamped vector. A NaN axis would fail here too, as it
    // compares false.
    EXPECT_LE(glm::length(stick.axes()), 1.0f + 1e-6f) << c.what;
  }
}

TEST(KeyboardJoystick, DragWinsOverKeysWhileHeld) {
  KeyboardJoystick stick;
  stick.setKey(StickKey::A, true);
  // A is still down, so a zero result can only mean that the drag took over.
  stick.drag({0.0f, 0.0f}, 80.0f);
  expectNear(stick.axes(), {0.0f, 0.0f}, "a touch at the centre holds the stick at rest");
  stick.drag({0.0f, 40.0f}, 80.0f);
  expectNear(stick.axes(), {0.0f, -0.5f}, "dragged down");
  stick.endDrag();
  expectNear(stick.axes(), {-1.0f, 0.0f}, "keys steer again");
  stick.drag({80.0f, 0.0f}, 80.0f);
  // A key and a drag are both active here. If either outlived releaseAll, x would be -1 or 1.
  stick.releaseAll();
  expectNear(stick.axes(), {0.0f, 0.0f}, "focus lost");
}

}  // namespace
}  // namespace qv
