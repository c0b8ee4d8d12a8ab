/*
 * Checks how canvases and rect transforms turn anchors and offsets into screen pixels. Each test
 * loads a small JSON scene, lays it out where rects are needed and compares the results with
 * values worked out by hand. The first runs one HUD over a table of screen sizes; the others cover
 * the canvas scale formula and scaling about a pivot. Rects here are in screen pixels with the
 * origin at the bottom left and +y up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui_harness.h"

namespace qv::test {
namespace {

// A landscape HUD designed at 1920 x 1080, matched on height.
constexpr const char* kHud = R"({"objects": [
  {"name": "Hud", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Score", "components": [{"type": "RectTransform", "fields": {
       "anchorMin": [1, 1], "anchorMax": [1, 1], "offsetMin": [-320, -120], "offsetMax": [-20, -20]}}]},
    {"name": "Stick", "components": [{"type": "RectTransform", "fields": {
       "anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [40, 40], "offsetMax": [340, 340]}}]},
    {"name": "Panel", "components": [{"type": "RectTransform", "fields": {
       "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}}], "children": [
      {"name": "Ok", "components": [{"type": "RectTransform", "fields": {
         "offsetMin": [-150, -50], "offsetMax": [150, 50]}}]}]}
  ]}
]})";

struct Screen {
  const char* name;
  glm::vec2 size_px;
};

void PrintTo(const Screen& row, std::ostream* os) {
  *os << row.name;
}

// Runs the same checks once for each screen in the table at the end of the test.
class AnchorsOnPhones : public ::testing::TestWithParam<Screen> {};

TEST_P(AnchorsOnPhones, CornersStayInTheirCornersAndStretchedPanelsFill) {
  UiHarness h;
  h.load(kHud);
  const glm::vec2 screen = GetParam().size_px;
  // The size has to be set before the layout, which works out the rects from it.
  h.ui.setScreenSize(screen);
  h.ui.layout(h.scene());
  // Offsets shrink or grow with this factor while anchors follow the real screen. At 1280 x 720 it
  // is 2/3, so Score ends 13.33 pixels from the right and top edges and measures 200 x 66.67.
  const float s = screen.y / 1080.0f;  // matched on height

  const ScreenRect score = h.ui.screenRect(h.get<RectTransform>("Hud/Score"));
  EXPECT_NEAR(score.max.x, screen.x - 20.0f * s, 1e-3f);
  EXPECT_NEAR(score.max.y, screen.y - 20.0f * s, 1e-3f);
  EXPECT_NEAR(score.size().x, 300.0f * s, 1e-3f);
  EXPECT_NEAR(score.size().y, 100.0f * s, 1e-3f);

  const ScreenRect stick = h.ui.screenRect(h.get<RectTransform>("Hud/Stick"));
  EXPECT_NEAR(stick.min.x, 40.0f * s, 1e-3f);
  EXPECT_NEAR(stick.min.y, 40.0f * s, 1e-3f);
  // Width and height must use the same factor even where the screen's shape differs from the
  // reference, as at 1440 x 1080.
  EXPECT_NEAR(stick.size().x, stick.size().y, 1e-3f) << "a round stick stays round";

  const ScreenRect panel = h.ui.screenRect(h.get<RectTransform>("Hud/Panel"));
  EXPECT_NEAR(panel.min.x, 0.0f, 1e-3f);
  EXPECT_NEAR(panel.min.y, 0.0f, 1e-3f);
  // Zero offsets on stretched anchors give the full screen width whatever the factor: 2340 on the
  // tall phone, though its factor is 1.
  EXPECT_NEAR(panel.max.x, screen.x, 1e-3f);
  EXPECT_NEAR(panel.max.y, screen.y, 1e-3f);

  const ScreenRect ok = h.ui.screenRect(h.get<RectTransform>("Hud/Panel/Ok"));
  // Ok names no anchors in the JSON, so this also checks that they default to the parent's centre.
  EXPECT_NEAR(ok.center().x, screen.x / 2.0f, 1e-3f);
  EXPECT_NEAR(ok.center().y, screen.y / 2.0f, 1e-3f);
  EXPECT_NEAR(ok.size().x, 300.0f * s, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, AnchorsOnPhones,
                         ::testing::Values(Screen{"Reference", {1920, 1080}},
                                           Screen{"HdSixteenNine", {1280, 720}},
                                           Screen{"TallPhone", {2340, 1080}},
                                           Screen{"WidePhone", {3200, 1440}},
                                           Screen{"FourThree", {1440, 1080}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CanvasScale, MatchBlendsWidthAndHeightGeometrically) {
  UiHarness h;
  h.load(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}]}]})");
  Canvas& c = h.get<Canvas>("C");
  // The width ratio is 2 and the height ratio is 1, so each end of the match range gives one of
  // them unchanged.
  const glm::vec2 wide{3840, 1080};  // twice the reference width, the reference height
  c.matchWidthOrHeight = 1.0f;
  EXPECT_FLOAT_EQ(c.scaleFor(wide), 1.0f);
  c.matchWidthOrHeight = 0.0f;
  EXPECT_FLOAT_EQ(c.scaleFor(wide), 2.0f);
  c.matchWidthOrHeight = 0.5f;
  // The blend multiplies powers of the ratios: 2^0.5 times 1^0.5 is about 1.414. A plain average
  // would give 1.5.
  EXPECT_FLOAT_EQ(c.scaleFor(wide), std::sqrt(2.0f));
}

TEST(RectScale, ScalesAboutThePivotAndCarriesToChildren) {
  UiHarness h;
  h.load(R"({"objects": [
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "Bar", "scale": [0.5, 0.5, 1], "components": [{"type": "RectTransform", "fields": {
         "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
         "offsetMin": [-400, -200], "offsetMax": [0, 0]}}], "children": [
        {"name": "Fill", "components": [{"type": "RectTransform", "fields": {
           "anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [0, 0], "offsetMax": [100, 100]}}]}]}]}
  ]})");
  // Unscaled, Bar would span (1520, 880) to (1920, 1080). Halved about its top-right pivot, it
  // keeps that corner and becomes 200 x 100.
  h.ui.layout(h.scene());
  const ScreenRect bar = h.get<RectTransform>("Hud/Bar").screenRect();
  EXPECT_EQ(bar.max, glm::vec2(1920, 1080)) << "the pivot corner stays put";
  EXPECT_EQ(bar.min, glm::vec2(1720, 980));
  const ScreenRect fill = h.get<RectTransform>("Hud/Bar/Fill").screenRect();
  // Fill is anchored to Bar's lower-left corner, so it has to move with the scaled corner and not
  // stay at the unscaled one.
  EXPECT_EQ(fill.min, bar.min);
  EXPECT_EQ(fill.size(), glm::vec2(50, 50)) << "children shrink with their parent";
}

}  // namespace
}  // namespace qv::test
