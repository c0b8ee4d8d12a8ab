#include "platform/ui/focus_navigation.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/scene_object.h"
#include "platform/ui/widgets.h"
#include "ui_harness.h"

namespace qv::test {
namespace {

// Builds a rect from its centre and size: at(200, 0) spans x 150 to 250 and y -25 to 25.
ScreenRect at(float x, float y, float w = 100.0f, float h = 50.0f) {
  return {{x - 0.5f * w, y - 0.5f * h}, {x + 0.5f * w, y + 0.5f * h}};
}

// Screen rects count +y up: a larger y is higher on the screen.
TEST(NearestInDirection, PicksTheButtonStraightAheadOverANearerOneOffToTheSide) {
  using D = FocusDirection;
  // One layout and the index into buttons that the move should reach, or nullopt where there is
  // nowhere to go.
  struct Case {
    const char* layout;
    std::vector<ScreenRect> buttons;  // the first is the focus
    D direction;
    std::optional<std::size_t> expected;
  };
  // In the aside case the button at (150, 140) is about 205 away and the one at (300, 0) is 300
  // away, yet the farther one wins because it lies straight ahead. The wide button spans x -300 to
  // 300, so it lies under the small one at -150 although their centres are 150 apart.
  const Case cases[] = {
      {"a row, right", {at(0, 0), at(200, 0), at(400, 0)}, D::Right, 1},
      {"a row, left from the end", {at(400, 0), at(0, 0), at(200, 0)}, D::Left, 2},
      {"a row's end, right", {at(400, 0), at(0, 0), at(200, 0)}, D::Right, std::nullopt},
      {"a column, up", {at(0, 0), at(0, -150), at(0, 150), at(0, 300)}, D::Up, 2},
      {"a column, down", {at(0, 0), at(0, -150), at(0, 150)}, D::Down, 1},
      {"straight ahead beats nearer but aside", {at(0, 0), at(150, 140), at(300, 0)}, D::Right, 2},
      {"a grid, down from the middle",
       {at(0, 0), at(-200, -100), at(0, -100), at(200, -100)},
       D::Down,
       2},
      {"level with it is not above", {at(0, 0), at(300, 0)}, D::Up, std::nullopt},
      {"a wide button under two small ones",
       {at(-150, 100), at(150, 100), at(0, 0, 600, 80)},
       D::Down,
       2},
      {"alone", {at(0, 0)}, D::Left, std::nullopt},
  };
  for (const Case& c : cases) {
    // The focused rect is itself in the list, at index 0, and must never be returned as its own
    // neighbour.
    EXPECT_EQ(nearestInDirection(c.buttons.front(), c.buttons, c.direction), c.expected)
        << c.layout;
  }
}

// The extra text lands between the name and the components, so it has to be whole JSON members
// ending in a comma.
std::string button(const std::string& name, const std::string& rect, const char* extra = "") {
  return R"({"name": ")" + name + R"(", )" + extra + R"("components": [
    {"type": "RectTransform", "fields": )" +
         rect + R"(}, {"type": "Button"}]})";
}

// A menu of a big Play between two small buttons (and a larger one beside them, hidden at
// first), and a Panel (hidden at first) with a big OK and a small Close over it.
std::string menu() {
  // Size decides the main button, so the areas matter: Left and Right 20000, Play 80000, Extra
  // 100000, Close 3600 and OK 30000. Changing an offset can change which button the tests should
  // expect.
  return R"({"objects": [{"name": "Main", "components": [{"type": "Canvas"}], "children": [)" +
         button("Left", R"({"offsetMin": [-500, -50], "offsetMax": [-300, 50]})") + "," +
         button("Play", R"({"offsetMin": [-200, -100], "offsetMax": [200, 100]})") + "," +
         button("Right", R"({"offsetMin": [300, -50], "offsetMax": [500, 50]})") + "," +
         button("Extra", R"({"offsetMin": [-800, -350], "offsetMax": [-300, -150]})",
                R"("active": false, )") +
         "," +
         R"({"name": "Panel", "active": false, "components": [{"type": "RectTransform"}],
             "children": [)" +
         button("Close", R"({"offsetMin": [300, 200], "offsetMax": [360, 260]})") + "," +
         button("OK", R"({"offsetMin": [-150, -250], "offsetMax": [150, -150]})") + "]}]}]}";
}

struct Focus : ::testing::Test {
  UiHarness h;
  FocusNavigation focus;
  void SetUp() override {
    h.load(menu());
    // Runs one frame so that the buttons are laid out before a test asks for the focus.
    h.frame();
  }
  // A frame, then the focus brought up to date with its layout, as the keyboard does.
  void refresh() {
    h.frame();
    focus.refresh(h.ui, nullptr);
  }
  std::string focused() const {
    return focus.focused() ? focus.focused()->object().name().str() : "none";
  }
};

TEST_F(Focus, StartsOnTheMainButtonAndFollowsAPanelAsItOpensAndCloses) {
  refresh();
  EXPECT_EQ(focused(), "Play") << "the largest button is the screen's main action";
  focus.move(FocusDirection::Right);
  EXPECT_EQ(focused(), "Right");
  // False steps forwards and true backwards. Right is the last button showing, since Extra and the
  // Panel are hidden, so a forward step comes round to Left.
  focus.step(false);
  EXPECT_EQ(focused(), "Left") << "Tab wraps round in drawing order";
  focus.step(true);
  EXPECT_EQ(focused(), "Right");

  // OK is smaller than Play, so picking the largest button on the whole screen would not bring the
  // focus here.
  h.scene().findObject("Main/Panel")->setActive(true);
  refresh();
  EXPECT_EQ(focused(), "OK") << "a panel that comes up takes the focus on its main button";
  refresh();
  focus.move(FocusDirection::Up);
  EXPECT_EQ(focused(), "Play");

  h.get<Button>("Main/Panel/OK").interactable = false;
  refresh();
  // With OK grey, nothing usable lies below Play: Left and Right are level with it and Close is
  // above.
  focus.move(FocusDirection::Down);
  EXPECT_EQ(focused(), "Play") << "a grey button is passed by";
  h.scene().findObject("Main/Panel")->setActive(false);
  h.scene().findObject("Main/Play")->setActive(false);
  refresh();
  // Left and Right are equally large, so the test does not say which of them takes over.
  EXPECT_NE(focused(), "Play") << "the focus never rests on a hidden button";
  EXPECT_NE(focused(), "none");
}

TEST_F(Focus, AButtonShowingBesideWhereThePlayerMovedTheFocusLeavesItThere) {
  refresh();
  focus.move(FocusDirection::Left);
  ASSERT_EQ(focused(), "Left");
  // Extra is larger than Play, but the player has already chosen Left, so it must not take the
  // focus. The Panel below still does.
  h.scene().findObject("Main/Extra")->setActive(true);
  refresh();
  EXPECT_EQ(focused(), "Left");
  h.scene().findObject("Main/Panel")->setActive(true);
  refresh();
  EXPECT_EQ(focused(), "OK");
}

TEST_F(Focus, AButtonShowingBeforeThePlayerMovesTheFocusBecomesTheMainOne) {
  refresh();
  ASSERT_EQ(focused(), "Play");
  h.scene().findObject("Main/Extra")->setActive(true);
  refresh();
  EXPECT_EQ(focused(), "Extra") << "the screen is still coming up: its largest button leads";
}

TEST_F(Focus, APreferredButtonWinsAndNothingOnScreenLeavesNoFocus) {
  h.frame();
  // Left has a quarter of Play's area, so only the preference can explain the choice.
  focus.refresh(h.ui, &h.get<Button>("Main/Left"));
  EXPECT_EQ(focused(), "Left");
  for (const char* name : {"Main/Left", "Main/Play", "Main/Right"}) {
    h.scene().findObject(name)->setActive(false);
  }
  refresh();
  EXPECT_EQ(focused(), "none");
  // With nothing to focus, both calls must leave the focus empty.
  focus.step(false);
  focus.move(FocusDirection::Up);
  EXPECT_EQ(focused(), "none");
}

// A screen whose main action is still to come: nothing takes the focus meanwhile but a panel
// that comes up, and once the main action is there the focus lands on it, though a larger
// button comes up with it.
TEST_F(Focus, WaitingForTheMainActionLeavesTheFocusEmptyUntilItComes) {
  h.scene().findObject("Main/Play")->setActive(false);
  auto waitingFrame = [&] {
    h.frame();
    focus.refresh(h.ui, nullptr, true, true);
  };
  waitingFrame();
  EXPECT_EQ(focused(), "none") << "the small buttons up already do not take it";
  h.scene().findObject("Main/Panel")->setActive(true);
  waitingFrame();
  EXPECT_EQ(focused(), "OK");
  h.scene().findObject("Main/Panel")->setActive(false);
  waitingFrame();
  EXPECT_EQ(focused(), "none");
  h.scene().findObject("Main/Play")->setActive(true);
  h.scene().findObject("Main/Extra")->setActive(true);
  h.frame();
  focus.refresh(h.ui, &h.get<Button>("Main/Play"));
  EXPECT_EQ(focused(), "Play");
}

// Buttons made alike come out a hair apart at some screen sizes; the first of them still leads,
// and a button clearly larger than the first still wins.
TEST(FocusStart, TheFirstOfButtonsAlikeLeadsThoughTheirLayoutRoundsApart) {
  struct Case {
    const char* layout;
    const char* secondRect;
    const char* expected;
  };
  const Case cases[] = {
      {"the second a rounding larger", R"({"offsetMin": [100, -40.01], "offsetMax": [300, 40.01]})",
       "First"},
      {"the second a rounding smaller",
       R"({"offsetMin": [100, -39.99], "offsetMax": [300, 39.99]})", "First"},
      {"the second clearly larger", R"({"offsetMin": [100, -60], "offsetMax": [300, 60]})",
       "Second"},
  };
  for (const Case& c : cases) {
    UiHarness h;
    h.load(R"({"objects": [{"name": "Main", "components": [{"type": "Canvas"}], "children": [)" +
           button("First", R"({"offsetMin": [-300, -40], "offsetMax": [-100, 40]})") + "," +
           button("Second", c.secondRect) + "]}]}");
    h.frame();
    FocusNavigation focus;
    focus.refresh(h.ui, nullptr);
    ASSERT_NE(focus.focused(), nullptr) << c.layout;
    EXPECT_EQ(focus.focused()->object().name().str(), c.expected) << c.layout;
  }
}

}  // namespace
}  // namespace qv::test
