/*
 * Checks which button a pointer reaches and which calls a gesture sends to it. The scene is built
 * as JSON text with overlapping buttons, each bound to a Clicks component under its own label. Hit
 * tests ask the UI directly for the button at a point. Gesture tests feed pointer events through
 * whole frames and compare the resulting journal of press, release and click entries, so both
 * missing and surplus calls fail.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/ui/widgets.h"
#include "ui_harness.h"

namespace qv::test {
namespace {

// Buttons bound to a Clicks component each; at 1920 x 1080 one reference pixel is one pixel.
std::string button(const char* name, const char* rect, const char* extra = "") {
  // The name serves as both the object's name and the label written to the journal. PATH is left
  // as a mark for withPath, because the full path depends on where the button is placed in the
  // scene.
  return std::string(R"({"name": ")") + name + R"(", )" + extra + R"("components": [
    {"type": "RectTransform", "fields": )" +
         rect + R"(},
    {"type": "Clicks", "fields": {"label": ")" +
         name + R"("}},
    {"type": "Button", "fields": {
      "onClick": [{"target": "PATH", "component": "Clicks", "handler": "Click"}],
      "onPress": [{"target": "PATH", "component": "Clicks", "handler": "Press"}],
      "onRelease": [{"target": "PATH", "component": "Clicks", "handler": "Release"}]}}]})";
}

std::string withPath(std::string text, const std::string& path) {
  // Replaces every mark, three for each button. The search goes on from the start of the inserted
  // text, so a path must not contain PATH itself or the loop would not end.
  for (size_t at = text.find("PATH"); at != std::string::npos; at = text.find("PATH", at))
    text.replace(at, 4, path);
  return text;
}

// Back is 800 wide and Front 200, both centred, so a point 300 to the side of the centre is over
// Back alone.
constexpr const char* kWide = R"({"offsetMin": [-400, -100], "offsetMax": [400, 100]})";
constexpr const char* kSmall = R"({"offsetMin": [-100, -50], "offsetMax": [100, 50]})";
constexpr const char* kRight = R"({"offsetMin": [600, -100], "offsetMax": [800, 100]})";
constexpr const char* kFull =
    R"({"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]})";

// Over the centre, back to front: Back (wide), Front, a Hidden button, a non-interactable Off
// button. On the right: Side, under Top of the overlay canvas, which is listed first but sorts
// in front. Panel (no button) holds Inner, over the lower part of Back.
std::string scene() {
  // Within a canvas, later siblings and their children are drawn in front, so the order of these
  // pieces is part of what the tests check.
  return "{\"objects\": [" +
         std::string(
             R"({"name": "Overlay", "components": [{"type": "Canvas", "fields": {"sortOrder": 1}}], "children": [)") +
         withPath(button("Top", kRight), "Overlay/Top") + "]}," +
         R"({"name": "Main", "components": [{"type": "Canvas"}], "children": [)" +
         withPath(button("Back", kWide), "Main/Back") + "," +
         withPath(button("Front", kSmall), "Main/Front") + "," +
         withPath(button("Hidden", kSmall, R"("active": false, )"), "Main/Hidden") + "," +
         withPath(button("Off", kSmall), "Main/Off") + "," +
         withPath(button("Side", kRight), "Main/Side") + "," +
         R"({"name": "Panel", "components": [{"type": "RectTransform", "fields": )" + kFull +
         R"(}], "children": [)" +
         withPath(button("Inner", R"({"offsetMin": [-350, -100], "offsetMax": [-250, -60]})"),
                  "Main/Panel/Inner") +
         "]}]}]}";
}

struct UiScene : ::testing::Test {
  UiHarness h;
  void SetUp() override {
    h.load(scene());
    // Set on the component after loading; the JSON makes all buttons alike apart from the active
    // flag.
    h.get<Button>("Main/Off").interactable = false;
    // Hit tests need the rects that the layout works out, and the tests that call at() directly
    // run no frame first.
    h.ui.layout(h.scene());
  }
  Button* at(std::string_view path, glm::vec2 offset = glm::vec2(0.0f)) {
    return h.ui.buttonAt(h.windowPoint(path, offset));
  }
  // Inside the fixture this name hides the free function that writes a button's JSON.
  Button* button(std::string_view path) { return &h.get<Button>(path); }
};

TEST_F(UiScene, HitTestingPicksTheFrontMostLiveControl) {
  EXPECT_EQ(at("Main/Front"), button("Main/Front"))
      << "inactive and non-interactable buttons let it through";
  EXPECT_EQ(at("Main/Back", {300, 0}), button("Main/Back"));
  EXPECT_EQ(at("Main/Panel/Inner"), button("Main/Panel/Inner"))
      << "children draw over earlier siblings";
  EXPECT_EQ(at("Main/Side"), button("Overlay/Top")) << "the higher sort order is in front";
  // This is 300 pixels below the centre, outside Back, which reaches only 100. Panel covers the
  // point but has no button, so nothing is hit.
  EXPECT_EQ(at("Main/Back", {0, 300}), nullptr);

  // No layout follows, so hiding an object has to count in the hit test at once.
  h.scene().findObject("Overlay")->setActive(false);
  EXPECT_EQ(at("Main/Side"), button("Main/Side")) << "an inactive parent hides its buttons";
  h.scene().findObject("Main/Front")->setActive(false);
  EXPECT_EQ(at("Main/Front"), button("Main/Back"));
  button("Main/Back")->interactable = false;
  // Front is inactive while Back and Off are not interactable, so no button is left at the centre.
  EXPECT_EQ(at("Main/Front"), nullptr);
  h.scene().findObject("Main/Hidden")->setActive(true);
  // Hidden was inactive during the layout in SetUp, so it needs a new one before it can be hit.
  // Once shown, it lies in front of both Front and Back.
  h.ui.layout(h.scene());
  EXPECT_EQ(at("Main/Front"), button("Main/Hidden"))
      << "an object shown again takes pointers after layout";
}

// A gesture over the scene: what each frame's input does, and what the buttons then reported.
struct Gesture {
  const char* name;
  // Gets the running test's own scene, so what a gesture disables or hides does not reach the next
  // row.
  std::function<void(UiScene&)> run;
  std::vector<std::string> journal;
};

void PrintTo(const Gesture& row, std::ostream* os) {
  *os << row.name;
}

class Gestures : public UiScene, public ::testing::WithParamInterface<Gesture> {};

TEST_P(Gestures, BecomeButtonCalls) {
  GetParam().run(*this);
  // Compares the whole list, so the order of the calls matters too.
  EXPECT_EQ(clickJournal(), GetParam().journal);
}

// Runs a full frame holding this one event. Two calls are therefore two frames, and a change made
// between them falls between press and release.
void down(UiScene& s, size_t pointer, glm::vec2 at) {
  s.h.frame([&](InputState& in) { in.pointerDown(pointer, at); });
}
void up(UiScene& s, size_t pointer, glm::vec2 at) {
  s.h.frame([&](InputState& in) { in.pointerUp(pointer, at); });
}

INSTANTIATE_TEST_SUITE_P(
    Table, Gestures,
    ::testing::Values(Gesture{"ReleaseOverClicks",
                              [](UiScene& s) {
                                down(s, 0, s.h.windowPoint("Main/Front"));
                                // An empty frame in between shows that a held press lasts without
                                // new events and is not reported twice.
                                s.h.frame();
                                // 50 pixels to the side is still inside Front, which reaches 100
                                // from its centre, so moving within the button keeps the click.
                                up(s, 0, s.h.windowPoint("Main/Front", {50, 0}));
                              },
                              {"Front:press", "Front:release", "Front:click"}},
                      Gesture{"ReleaseElsewhereDoesNotClick",
                              [](UiScene& s) {
                                down(s, 0, s.h.windowPoint("Main/Front"));
                                // The release goes to the button that was pressed, wherever the
                                // pointer is by then. Only the click depends on being over it.
                                up(s, 0, s.h.windowPoint("Main/Side"));
                              },
                              {"Front:press", "Front:release"}},
                      Gesture{"ReleaseOverAnotherButtonClicksNeither",
                              [](UiScene& s) {
                                down(s, 0, s.h.windowPoint("Main/Front"));
                                // Back receives nothing, not even a release, because the press did
                                // not start on it.
                                up(s, 0, s.h.windowPoint("Main/Back", {300, 0}));
                              },
                              {"Front:press", "Front:release"}},
                      Gesture{"DeactivatedBetweenPressAndReleaseDoesNotClick",
                              [](UiScene& s) {
                                down(s, 0, s.h.windowPoint("Main/Front"));
                                // Hiding the button while it is held ends the gesture: neither a
                                // release nor a click follows, even with the pointer still over
                                // it.
                                s.h.scene().findObject("Main/Front")->setActive(false);
                                up(s, 0, s.h.windowPoint("Main/Front"));
                              },
                              {"Front:press"}},
                      Gesture{"DisabledBetweenPressAndReleaseDoesNotClick",
                              [](UiScene& s) {
                                down(s, 0, s.h.windowPoint("Main/Front"));
                                // The button is still visible here, but losing interactable
                                // cancels the held press just as hiding does.
                                s.button("Main/Front")->interactable = false;
                                up(s, 0, s.h.windowPoint("Main/Front"));
                              },
                              {"Front:press"}},
                      Gesture{"TapWithinOneFrameClicks",
                              [](UiScene& s) {
                                const glm::vec2 p = s.h.windowPoint("Main/Panel/Inner");
                                // Both events arrive in one frame, so comparing only the pointer's
                                // state at the end of the frame would miss the tap.
                                s.h.frame([&](InputState& in) {
                                  in.pointerDown(0, p);
                                  in.pointerUp(0, p);
                                });
                              },
                              {"Inner:press", "Inner:release", "Inner:click"}},
                      Gesture{"NonInteractableButtonsIgnoreTheirPointer",
                              [](UiScene& s) {
                                s.button("Main/Back")->interactable = false;
                                // Only Back lies under this point, so the empty journal shows that
                                // the press is dropped and not passed to another button.
                                down(s, 0, s.h.windowPoint("Main/Back", {300, 0}));
                                up(s, 0, s.h.windowPoint("Main/Back", {300, 0}));
                              },
                              {}},
                      Gesture{"FingersPressIndependently",
                              [](UiScene& s) {
                                // Each pointer remembers its own pressed button. Pointer 2 presses
                                // Top and lifts over Front, so Top gets its release without a
                                // click and Front gets nothing more, although pointer 1 had just
                                // clicked it.
                                down(s, 1, s.h.windowPoint("Main/Front"));
                                down(s, 2, s.h.windowPoint("Overlay/Top"));
                                up(s, 1, s.h.windowPoint("Main/Front"));
                                up(s, 2, s.h.windowPoint("Main/Front"));
                              },
                              {"Front:press", "Top:press", "Front:release", "Front:click",
                               "Top:release"}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace qv::test
