/*
 * Drives a FixedJoystick with pointer and key input, one UI frame at a time, and checks its axes,
 * its drag state and where the stick and knob are drawn. The first half uses a stick that stays in
 * its corner; the second uses one that floats to the landing point and shares the screen with an
 * attack button. Pointer positions are window pixels with y down, while axes and screen rectangles
 * have y up, so vertical signs flip between input and expectation.
 */
#include "platform/ui/fixed_joystick.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/ui/rect_transform.h"
#include "ui_harness.h"

namespace qv::test {
namespace {

// A 200 x 200 stick in the bottom-left corner (reference pixels) with a 100 x 100 knob.
constexpr const char* kStick = R"({"objects": [
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Fixed Joystick", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                                           "offsetMin": [100, 100], "offsetMax": [300, 300]}},
      {"type": "FixedJoystick", "fields": {"handle": "Hud/Fixed Joystick/Handle"}}], "children": [
      {"name": "Handle", "components": [{"type": "RectTransform", "fields": {
         "offsetMin": [-50, -50], "offsetMax": [50, 50]}}]}]}]}
]})";

// The fatal assertion in SetUp keeps a test body from running with a null stick.
struct StickScene : ::testing::Test {
  UiHarness h;
  FixedJoystick* stick = nullptr;
  void SetUp() override {
    h.load(kStick);
    stick = h.scene().findByName("Fixed Joystick")->getComponent<FixedJoystick>();
    ASSERT_NE(stick, nullptr);
  }
  glm::vec2 centre(glm::vec2 offset = glm::vec2(0.0f)) {
    return h.windowPoint("Hud/Fixed Joystick", offset);
  }
  // Press, move and lift each run a frame of their own, so the stick handles one pointer event
  // before the next arrives.
  void press(glm::vec2 at) {
    h.frame([&](InputState& in) { in.pointerDown(0, at); });
  }
  void moveTo(glm::vec2 at) {
    h.frame([&](InputState& in) { in.pointerMove(0, at); });
  }
  void lift(glm::vec2 at) {
    h.frame([&](InputState& in) { in.pointerUp(0, at); });
  }
};

struct Drag {
  const char* name;
  glm::vec2 screen_px;
  glm::vec2 window_px;  // from the stick's centre, +y down as pointers report
  // Expected result with +y up, the opposite of window_px: a drag of {0, -100} gives {0, 1}.
  glm::vec2 axes;
};

void PrintTo(const Drag& row, std::ostream* os) {
  *os << row.name;
}

// WithParamInterface adds the table row without bringing in a second ::testing::Test base beside
// the one from StickScene.
class Drags : public StickScene, public ::testing::WithParamInterface<Drag> {};

// The offset is divided by the travel and clamped to length 1. {300, 400} is 500 long, so it keeps
// only its direction, {0.6, 0.8}, and y flips to -0.8. At 720 lines the travel is 100 * 720 / 1080
// = 66.7, so 33.3 pixels left gives -0.5. {5, -5} is about 0.07 of the travel and reads as zero,
// yet 50 pixels still gives exactly 0.5, so the dead zone takes nothing off larger drags.
TEST_P(Drags, GiveAxesWithinTheUnitCircle) {
  // Set before centre() is asked for, because the stick's place in the window depends on the
  // screen size.
  h.ui.setScreenSize(GetParam().screen_px);
  press(centre());
  moveTo(centre(GetParam().window_px));
  EXPECT_NEAR(stick->horizontal(), GetParam().axes.x, 1e-5f);
  EXPECT_NEAR(stick->vertical(), GetParam().axes.y, 1e-5f);
  EXPECT_LE(glm::length(stick->axes()), 1.0f + 1e-6f);
}

// The stick's travel is its radius: 100 screen pixels at 1080 lines, 66.7 at 720.
INSTANTIATE_TEST_SUITE_P(
    Table, Drags,
    ::testing::Values(
        Drag{"HalfRight", {1920, 1080}, {50, 0}, {0.5f, 0.0f}},
        Drag{"FullUp", {1920, 1080}, {0, -100}, {0.0f, 1.0f}},
        Drag{"PastTheEdgeClamps", {1920, 1080}, {300, 0}, {1.0f, 0.0f}},
        Drag{"DiagonalPastTheEdgeKeepsDirection", {1920, 1080}, {300, 400}, {0.6f, -0.8f}},
        Drag{"InsideTheDeadZoneRests", {1920, 1080}, {5, -5}, {0.0f, 0.0f}},
        Drag{"SmallerScreenSameFeel", {1280, 720}, {-100.0f / 3.0f, 0}, {-0.5f, 0.0f}},
        Drag{"WiderPhoneSameFeel", {2340, 1080}, {0, 50}, {0.0f, -0.5f}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(StickScene, KeysSteerUntilATouchTakesOverAndAgainAfterIt) {
  // Set once and not repeated: the same key values must still be there after the touch ends.
  h.frame([](InputState& in) { in.setJoystick({-1.0f, 0.5f}); });
  EXPECT_EQ(stick->axes(), glm::vec2(-1.0f, 0.5f));

  // Lands on the stick's top edge, a full travel from its centre, so the press steers at once
  // without a move.
  press(centre({0, -100}));
  EXPECT_EQ(stick->axes(), glm::vec2(0.0f, 1.0f)) << "the drag wins while held";
  const ScreenRect background = h.get<RectTransform>("Hud/Fixed Joystick").screenRect();
  // Handle rectangles are read only after a fresh layout, which applies the knob's new position.
  h.ui.layout(h.scene());
  // The thumb is 100 above the centre: -100 in window pixels, +100 in screen rectangles.
  EXPECT_EQ(h.get<RectTransform>("Hud/Fixed Joystick/Handle").screenRect().center(),
            background.center() + glm::vec2(0, 100))
      << "the knob follows the thumb";

  lift(centre({0, -100}));
  EXPECT_FALSE(stick->dragging());
  EXPECT_EQ(stick->axes(), glm::vec2(-1.0f, 0.5f)) << "the keys, still held, steer again";
  h.ui.layout(h.scene());
  EXPECT_EQ(h.get<RectTransform>("Hud/Fixed Joystick/Handle").screenRect().center(),
            background.center())
      << "the knob snaps back";
}

TEST_F(StickScene, APressOutsideTheStickDoesNotDragIt) {
  // The stick reaches 100 pixels from its centre, so this press lands 50 above its edge.
  press(centre({0, -150}));
  EXPECT_FALSE(stick->dragging());
  EXPECT_EQ(stick->axes(), glm::vec2(0.0f));
}

TEST_F(StickScene, AHiddenStickRestsAndDropsItsDrag) {
  press(centre({80, 0}));
  // Keys are held during the drag so that hiding the stick has both sources of steering to
  // silence.
  h.frame([](InputState& in) { in.setJoystick({0.0f, 1.0f}); });
  ASSERT_TRUE(stick->dragging());
  // No frame runs between hiding and the checks, so the drag and axes must already read as
  // dropped.
  h.scene().findObject("Hud")->setActive(false);
  EXPECT_FALSE(stick->dragging());
  EXPECT_EQ(stick->axes(), glm::vec2(0.0f)) << "neither the drag nor the keys steer a hidden stick";

  h.scene().findObject("Hud")->setActive(true);
  // The pointer was never lifted, so this move belongs to the old press and must not resume the
  // drag; the held keys steer instead.
  moveTo(centre({80, 0}));
  EXPECT_FALSE(stick->dragging()) << "the finger must come up and go down again";
  EXPECT_EQ(stick->axes(), glm::vec2(0.0f, 1.0f));
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// The play screen's arrangement at 1920 x 1080: a floating stick in the bottom-left corner and an
// attack button in the bottom-right one.
constexpr const char* kFloatingStick = R"({"objects": [
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Fixed Joystick", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                                           "offsetMin": [100, 100], "offsetMax": [300, 300]}},
      {"type": "FixedJoystick", "fields": {"handle": "Hud/Fixed Joystick/Handle",
                                           "fingerReach": 0.5, "mouseAnywhere": true}}],
     "children": [
      {"name": "Handle", "components": [{"type": "RectTransform", "fields": {
         "offsetMin": [-50, -50], "offsetMax": [50, 50]}}]}]},
    {"name": "Attack", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0],
                                           "offsetMin": [-300, 100], "offsetMax": [-100, 300]}},
      {"type": "Clicks", "fields": {"label": "attack"}},
      {"type": "Button", "fields": {
        "onPress": [{"target": "Hud/Attack", "component": "Clicks", "handler": "Press"}],
        "onRelease": [{"target": "Hud/Attack", "component": "Clicks", "handler": "Release"}]}}]}]}
]})";

// The further fingers below are kFinger + 1 and kFinger + 2. None may equal kMousePointer, since
// the mouse has a wider reach than a finger.
constexpr std::size_t kFinger = 1;

struct FloatingStick : ::testing::Test {
  UiHarness h;
  FixedJoystick* stick = nullptr;
  void SetUp() override {
    h.load(kFloatingStick);
    stick = h.scene().findByName("Fixed Joystick")->getComponent<FixedJoystick>();
    ASSERT_NE(stick, nullptr);
  }
  // Lays out first so that a stick that has just floated or gone home is measured where it now
  // stands. At home the rectangle's centre is {200, 200}, returned as {200, 880}. The flip assumes
  // a screen 1080 pixels high.
  glm::vec2 stickCentre() {
    h.ui.layout(h.scene());
    const glm::vec2 c = h.get<RectTransform>("Hud/Fixed Joystick").screenRect().center();
    return {c.x, 1080.0f - c.y};  // window pixels
  }
};

struct Landing {
  const char* name;
  std::size_t pointer;
  glm::vec2 window_px;
  // Expected for both dragging() and floating(): a landing here either moves the stick and grabs
  // it or does neither.
  bool floats;
};

void PrintTo(const Landing& row, std::ostream* os) {
  *os << row.name;
}

class Landings : public FloatingStick, public ::testing::WithParamInterface<Landing> {};

// A fingerReach of 0.5 covers the left 960 of 1920 pixels, so a finger at x = 700 floats the stick
// and one at 1200 does not. mouseAnywhere lifts that limit for the mouse, but the button still
// keeps its own presses: its centre, 200 in from the right and 200 up, is {1720, 880}.
TEST_P(Landings, FloatTheStickOnlyWithinTheirReach) {
  const Landing& row = GetParam();
  h.frame([&](InputState& in) { in.pointerDown(row.pointer, row.window_px); });
  EXPECT_EQ(stick->dragging(), row.floats);
  EXPECT_EQ(stick->floating(), row.floats);
  if (row.floats) {
    EXPECT_EQ(stickCentre(), row.window_px) << "the stick stands where the pointer landed";
  }
  // A floated stick is centred on the pointer, so the offset it steers by starts at zero.
  EXPECT_EQ(stick->axes(), glm::vec2(0.0f)) << "landing alone never steers";
}

INSTANTIATE_TEST_SUITE_P(
    Table, Landings,
    ::testing::Values(Landing{"MouseInTheMiddle", kMousePointer, {960, 400}, true},
                      Landing{"MouseAtTheTopRight", kMousePointer, {1900, 20}, true},
                      Landing{"MouseOnTheAttackButton", kMousePointer, {1720, 880}, false},
                      Landing{"FingerOnTheLeftHalf", kFinger, {700, 300}, true},
                      Landing{"FingerOnTheRightHalf", kFinger, {1200, 300}, false},
                      Landing{"FingerOnTheAttackButton", kFinger, {1720, 880}, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(FloatingStick, SteersFromWhereItLandedAndGoesHomeWhenLetGo) {
  const glm::vec2 home = stickCentre();
  // Right of the half a finger may use, so this landing works only for the mouse.
  const glm::vec2 landed{1000, 500};
  h.frame([&](InputState& in) { in.pointerDown(kMousePointer, landed); });
  // 50 of the 100 pixels of travel, measured from the landing point and not from the corner.
  h.frame([&](InputState& in) { in.pointerMove(kMousePointer, landed + glm::vec2(0, -50)); });
  EXPECT_NEAR(stick->vertical(), 0.5f, 1e-5f) << "half the travel up from the landing point";
  EXPECT_NEAR(stick->horizontal(), 0.0f, 1e-5f);

  h.frame([&](InputState& in) { in.pointerUp(kMousePointer, landed + glm::vec2(0, -50)); });
  EXPECT_FALSE(stick->dragging());
  EXPECT_EQ(stick->axes(), glm::vec2(0.0f));
  EXPECT_EQ(stickCentre(), home);

  // Let go and landing again in one frame still measures the new landing from home.
  const glm::vec2 again{400, 600};
  h.frame([&](InputState& in) { in.pointerDown(kMousePointer, landed); });
  // Both events arrive in one frame, so the stick must be home before the second landing is
  // measured: from {200, 880} to {400, 600} is a shift of {200, -280}. A shift left over from the
  // first landing would put it elsewhere.
  h.frame([&](InputState& in) {
    in.pointerUp(kMousePointer, landed);
    in.pointerDown(kMousePointer, again);
  });
  EXPECT_TRUE(stick->floating());
  EXPECT_EQ(stickCentre(), again);
}

// One thumb steers while the other holds attack; a third finger does not take the stick over.
TEST_F(FloatingStick, FingersSteerAndHoldAttackTogether) {
  const glm::vec2 landed{500, 600};
  h.frame([&](InputState& in) { in.pointerDown(kFinger, landed); });
  h.frame([&](InputState& in) {
    // 100 pixels is the full travel, hence 1.0 on x, while another finger presses the button in
    // the same frame.
    in.pointerMove(kFinger, landed + glm::vec2(100, 0));
    in.pointerDown(kFinger + 1, {1720, 880});
  });
  EXPECT_EQ(clickJournal(), std::vector<std::string>{"attack:press"});
  EXPECT_EQ(stick->axes(), glm::vec2(1.0f, 0.0f));

  // Inside the left half, where a finger would float the stick if no other were holding it.
  h.frame([&](InputState& in) { in.pointerDown(kFinger + 2, {200, 200}); });
  EXPECT_EQ(stick->axes(), glm::vec2(1.0f, 0.0f)) << "the first thumb still steers";
  // The stick stays at the landing point although the thumb has since moved 100 to the right.
  EXPECT_EQ(stickCentre(), landed);

  // Lifting the attack finger must release only the button; the stick's drag belongs to another
  // pointer.
  h.frame([&](InputState& in) { in.pointerUp(kFinger + 1, {1720, 880}); });
  EXPECT_EQ(clickJournal(), (std::vector<std::string>{"attack:press", "attack:release"}));
  EXPECT_EQ(stick->axes(), glm::vec2(1.0f, 0.0f));
}

}  // namespace
}  // namespace qv::test
