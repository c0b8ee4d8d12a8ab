/*
 * Checks that UI components written as scene JSON load with the right values and object
 * references, and that bad fields are refused with the file name, the JSON path and the cause.
 * Inline scenes go through loadText, which supplies no services. The sandbox scene is read from
 * disk with the clock and services of a UiHarness, then begun and laid out, so its test also
 * covers rectangles, minimap markers and the draw order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "platform/core/scene_loader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/fixed_joystick.h"
#include "platform/ui/minimap.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/widgets.h"
#include "ui_harness.h"

namespace qv::test {
namespace {

// The component types are registered before parsing, since the loader has to find them by the
// names in the text. The clock is static and so outlives each scene returned here. On a refusal
// the result is null and error holds the message.
std::unique_ptr<Scene> loadText(const std::string& text, std::string& error) {
  registerUiComponents();
  static Clock clock;
  return loadSceneText(text, "ui.json", "Test", clock, nullptr, error);
}

TEST(UiSceneFile, LayoutJoystickAndMinimapFieldsLoadAndPrint) {
  std::string error;
  auto scene = loadText(R"({"objects": [
    {"name": "Player"},
    {"name": "Hud", "components": [{"type": "Canvas", "fields": {
       "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortOrder": 2}}], "children": [
      {"name": "Fixed Joystick", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0.25, 0.5], "pivot": [0, 1],
                                             "offsetMin": [10, 20], "offsetMax": [-30.5, -40]}},
        {"type": "FixedJoystick", "fields": {"handle": "Hud/Fixed Joystick/Knob", "deadZone": 0.2}}],
       "children": [{"name": "Knob", "components": [{"type": "RectTransform"}]}]},
      {"name": "Map", "components": [{"type": "Minimap", "fields": {"follow": "Player", "worldRadius": 80}}]}]},
    {"name": "Goat", "components": [{"type": "MinimapMarker", "fields": {"color": [1, 0, 0, 1], "icon": "goat"}}]}
  ]})",
                        error);
  ASSERT_TRUE(scene) << error;
  const Canvas& canvas = *scene->findObject("Hud")->getComponent<Canvas>();
  EXPECT_EQ(canvas.referenceResolution, glm::vec2(1280, 720));
  EXPECT_EQ(canvas.sortOrder, 2);
  // A non-const reference, because the console checks further down write to this component through
  // its field table.
  RectTransform& rect = *scene->findObject("Hud/Fixed Joystick")->getComponent<RectTransform>();
  // Exact comparison works here because -30.5 and -40 have exact float representations.
  EXPECT_EQ(rect.offsetMax, glm::vec2(-30.5f, -40.0f));
  // The joystick names its Knob by full path, and the text declares that child after the
  // joystick's components. The reference can therefore only be filled in once the later objects
  // exist.
  EXPECT_EQ(scene->findObject("Hud/Fixed Joystick")->getComponent<FixedJoystick>()->handle.get(),
            scene->findObject("Hud/Fixed Joystick/Knob")->getComponent<RectTransform>());
  const Minimap& map = *scene->findObject("Hud/Map")->getComponent<Minimap>();
  EXPECT_EQ(map.target(), scene->findObject("Player"));
  EXPECT_EQ(scene->findObject("Goat")->getComponent<MinimapMarker>()->icon, "goat");

  // The console reads and writes the same fields.
  const FieldAccess& pivot = *rect.type().fields().field("pivot");
  EXPECT_EQ(pivot.format(rect, -1), "(0, 1)");
  // Parsing takes a bare comma-separated pair as well as the bracketed, space-separated form tried
  // next.
  EXPECT_TRUE(pivot.parse(rect, -1, "0.5, 0.25", *scene));
  EXPECT_EQ(rect.pivot, glm::vec2(0.5f, 0.25f));
  EXPECT_TRUE(pivot.parse(rect, -1, "(1 0)", *scene));
  EXPECT_EQ(rect.pivot, glm::vec2(1.0f, 0.0f));
  // A pair needs exactly two numbers, so both one and three are refused. The pivot must still be
  // (1, 0) from the last accepted text.
  EXPECT_FALSE(pivot.parse(rect, -1, "1", *scene));
  EXPECT_FALSE(pivot.parse(rect, -1, "1 2 3", *scene));
  EXPECT_EQ(rect.pivot, glm::vec2(1.0f, 0.0f)) << "a refused value keeps the old one";
}

struct BadUi {
  const char* name;
  const char* fields;
  const char* message;
};

// googletest calls this to show the parameter, so a failure prints the row's name and not raw
// bytes.
void PrintTo(const BadUi& row, std::ostream* os) {
  *os << row.name;
}

class BadUiField : public ::testing::TestWithParam<BadUi> {};

TEST_P(BadUiField, IsRefusedWithWhereAndWhat) {
  std::string error;
  // The row's component becomes the first and only one on object "a", which is why each expected
  // path starts with /objects/0/components/0. Only the child "k" has a RectTransform, so a handle
  // pointing at "a" finds the object but no component of the needed type.
  auto scene =
      loadText(std::string(R"({"objects": [{"name": "a", "children": [{"name": "k", "components": [
    {"type": "RectTransform"}]}], "components": [)") +
                   GetParam().fields + "]}]}",
               error);
  EXPECT_EQ(scene, nullptr);
  EXPECT_EQ(error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadUiField,
    ::testing::Values(
        BadUi{"AnchorOfThree", R"({"type": "RectTransform", "fields": {"anchorMin": [0, 0, 1]}})",
              "ui.json: /objects/0/components/0/fields/anchorMin: expected an array of 2 numbers"},
        BadUi{"OffsetNotANumber",
              R"({"type": "RectTransform", "fields": {"offsetMax": [10, "top"]}})",
              "ui.json: /objects/0/components/0/fields/offsetMax/1: expected a number"},
        BadUi{"HandleWithoutRect", R"({"type": "FixedJoystick", "fields": {"handle": "a"}})",
              "ui.json: /objects/0/components/0/fields/handle: object \"a\" has no component of "
              "this field's type"},
        BadUi{"FollowNobody", R"({"type": "Minimap", "fields": {"follow": "a/nobody"}})",
              "ui.json: /objects/0/components/0/fields/follow: no object at path \"a/nobody\""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(UiSandbox, LoadsAndLaysOutOnAPhone) {
  const char* root = std::getenv("QV_SOURCE_DIR");
  // This has to stop the test before the path is built, because constructing a path from a null
  // pointer is undefined.
  ASSERT_NE(root, nullptr) << "run through ctest, which sets QV_SOURCE_DIR";
  UiHarness h;
  std::string error;
  auto scene = loadSceneFile(std::filesystem::path(root) / "assets/scenes/sandbox_ui.json",
                             "sandbox_ui", h.runtime.clock(), &h.services, error);
  ASSERT_TRUE(scene) << error;
  scene->begin();
  // The size must be set before the layout, which computes the rectangles read below.
  h.ui.setScreenSize({2400, 1080});
  h.ui.layout(*scene);

  auto* stick = scene->findByName("Fixed Joystick")->getComponent<FixedJoystick>();
  ASSERT_NE(stick, nullptr);
  EXPECT_TRUE(stick->handle);
  const ScreenRect map =
      scene->findObject("Canvas/Minimap")->getComponent<RectTransform>()->screenRect();
  // Screen rectangles have +y up, so max is the top right corner: 2400 - 20 and 1080 - 20 leave a
  // 20 pixel margin on both sides.
  EXPECT_EQ(map.max, glm::vec2(2380, 1060)) << "the minimap keeps its corner on a wide phone";
  int blips = 0;
  h.ui.forEachMarker(*scene->findObject("Canvas/Minimap")->getComponent<Minimap>(),
                     [&](const MinimapBlip&) { ++blips; });
  EXPECT_EQ(blips, 4);
  int buttons = 0, texts = 0;
  for (const UiElement& e : h.ui.drawOrder()) {
    // Each comparison adds 0 or 1, so an element carrying both a button and a text would count in
    // both totals.
    buttons += e.button != nullptr;
    texts += e.text != nullptr;
  }
  EXPECT_EQ(buttons, 2);
  EXPECT_EQ(texts, 2);
}

}  // namespace
}  // namespace qv::test
