/*
 * Checks that clearOfHud gives the shortest move taking a bar out from under HUD rectangles, or no
 * move when nowhere on the screen is clear. Each case holds a bar, some HUD pieces and the
 * expected move, and one parameterised test runs them all on a 1280 by 720 screen with a gap of 4.
 * Rectangles are given by their corners, with y growing upwards.
 */
#include "platform/ui/hud_clearance.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv::test {
namespace {

constexpr glm::vec2 kScreen{1280.0f, 720.0f};

ScreenRect rect(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y1}};
}

struct ClearanceCase {
  const char* what;
  ScreenRect bar;
  std::vector<ScreenRect> hud;
  // False expects an empty result and leaves move unread; a bar that is already clear counts as
  // placed, with a zero move.
  bool placed;        // a clear place was found
  glm::vec2 move{0};  // expected, when placed
};

// The timer at the top middle and the minimap at the top right, as in play.
const ScreenRect kTimer = rect(527, 560, 753, 633);
const ScreenRect kMap = rect(1110, 550, 1265, 705);
const ScreenRect kScreenWide = rect(0, 0, 1280, 720);

class Clearance : public ::testing::TestWithParam<ClearanceCase> {};

TEST_P(Clearance, MovesTheBarTheShortestWayOutFromUnderTheHud) {
  const ClearanceCase& c = GetParam();
  const std::optional<glm::vec2> move = clearOfHud(c.bar, c.hud, kScreen, 4.0f);
  ASSERT_EQ(move.has_value(), c.placed) << c.what;
  if (!c.placed) return;
  EXPECT_NEAR(move->x, c.move.x, 1e-3f) << c.what;
  EXPECT_NEAR(move->y, c.move.y, 1e-3f) << c.what;
  const ScreenRect at{c.bar.min + *move, c.bar.max + *move};
  for (const ScreenRect& piece : c.hud) EXPECT_FALSE(overlaps(at, piece)) << c.what;
}

// With the gap, a bar whose top is at 568 drops to 556, 4 below the timer's edge at 560: a move of
// -12. A second piece from 540 to 560 covers that spot too, so the top must reach 536, a move of
// -32. Tests are named by index because gtest allows no spaces in names.
INSTANTIATE_TEST_SUITE_P(
    Cases, Clearance,
    ::testing::Values(
        ClearanceCase{"clear of everything", rect(600, 300, 640, 306), {kTimer, kMap}, true, {}},
        ClearanceCase{"just under the timer's lower edge: down below it",
                      rect(620, 562, 660, 568),
                      {kTimer},
                      true,
                      {0.0f, 556.0f - 568.0f}},
        ClearanceCase{"near the timer's left end: out to the left",
                      rect(520, 590, 540, 596),
                      {kTimer},
                      true,
                      {523.0f - 540.0f, 0.0f}},
        ClearanceCase{"out from under one piece past another just below it",
                      rect(620, 562, 660, 568),
                      {kTimer, rect(600, 540, 700, 560)},
                      true,
                      {0.0f, 536.0f - 568.0f}},
        ClearanceCase{"between the map and a button beside it: below the lower of the two",
                      rect(1100, 556, 1120, 562),
                      {kMap, rect(1030, 520, 1105, 600)},
                      true,
                      {0.0f, 516.0f - 562.0f}},
        ClearanceCase{"a piece filling the screen leaves nowhere to go",
                      rect(620, 562, 660, 568),
                      {kScreenWide},
                      false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace qv::test
