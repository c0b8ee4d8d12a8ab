#include "platform/input/gamepad.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv {
namespace {

TEST(Gamepad, StickAxesLeaveOutTheDeadZoneAndPointUpForward) {
  struct Case {
    glm::vec2 raw;  // +y down, as controllers report
    glm::vec2 axes;
  };
  const Case cases[] = {
      {{0.0f, 0.0f}, {0.0f, 0.0f}},
      {{0.15f, -0.1f}, {0.0f, 0.0f}},  // inside the dead zone
      {{0.0f, -1.0f}, {0.0f, 1.0f}},   // pushed away from the player: forward
      {{1.0f, 0.0f}, {1.0f, 0.0f}},
      {{0.6f, 0.0f}, {0.5f, 0.0f}},                 // halfway between the dead zone and the rim
      {{1.0f, 1.0f}, {0.70710678f, -0.70710678f}},  // a corner is no faster than an edge
      {{std::nanf(""), 0.5f}, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    const glm::vec2 got = stickAxes(c.raw);
    EXPECT_NEAR(got.x, c.axes.x, 1e-5f) << c.raw.x << "," << c.raw.y;
    EXPECT_NEAR(got.y, c.axes.y, 1e-5f) << c.raw.x << "," << c.raw.y;
  }
}

}  // namespace
}  // namespace qv
