/*
 * Proves that a settled UI frame takes no heap memory while buttons are clicked, the joystick is
 * dragged and minimap markers are listed. It builds a scene with 40 buttons and 40 extra markers,
 * plays each gesture once as a warm-up, then counts allocations over 100 frames.
 */
#include <gtest/gtest.h>

#include "platform/ui/fixed_joystick.h"
#include "support/allocation_counter.h"
#include "ui_harness.h"

namespace qv::test {
namespace {

TEST(SteadyFrame, LayoutPointersJoystickAndMinimapAllocateNothing) {
  // Starts counting before the setup, so a counter that sees nothing is caught before its zero is
  // taken as success.
  const AllocationCounter setup;
  UiHarness h;
  std::string widgets;
  for (int i = 0; i < 40; ++i) {
    // The index is spliced in twice, so button B0 gets the target "Hud/B0" and calls the Clicks on
    // its own object. The leading comma continues the children list after the joystick.
    widgets += R"(,{"name": "B)" + std::to_string(i) +
               R"(", "components": [{"type": "RectTransform"},
      {"type": "Clicks"}, {"type": "Button", "fields": {"onClick": [{"target": "Hud/B)" +
               std::to_string(i) + R"(", "component": "Clicks", "handler": "Click"}]}}]})";
  }
  std::string markers;
  for (int i = 0; i < 40; ++i) {
    markers += R"(,{"name": "M)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i) +
               R"(, 0, 3], "components": [{"type": "MinimapMarker"}]})";
  }
  h.load(R"({"objects": [{"name": "Player", "components": [{"type": "MinimapMarker"}]},
    {"name": "Map", "components": [{"type": "Minimap", "fields": {"follow": "Player"}}]},
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "Fixed Joystick", "components": [{"type": "RectTransform", "fields": {
         "anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [0, 0], "offsetMax": [300, 300]}},
       {"type": "FixedJoystick"}]})" +
         widgets + "]}" + markers + "]}");
  const Minimap& map = h.get<Minimap>("Map");
  const glm::vec2 button = h.windowPoint("Hud/B0");
  const glm::vec2 stick = h.windowPoint("Hud/Fixed Joystick");
  // The functions are built once, outside the counted frames. Each closure captures by reference
  // and stays small, because UiHarness::frame copies the function it is given.
  const std::function<void(InputState&)> gestures[] = {
      [&](InputState& in) { in.pointerDown(0, button); },
      [&](InputState& in) { in.pointerUp(0, button); },
      [&](InputState& in) { in.pointerDown(1, stick); },
      [&](InputState& in) { in.pointerMove(1, stick + glm::vec2(40, -70)); },
      [&](InputState& in) { in.pointerUp(1, stick); },
  };
  for (const auto& g : gestures) h.frame(g);  // warm up: the click journal grows once
  // The journal is cleared after each counted frame, so this capacity is reused and logging a
  // click need not grow the vector.
  clickJournal().reserve(64);

  float sum = 0.0f;
  ASSERT_GT(setup.count(), 0u) << "the counter must see the test's own allocations";
  const AllocationCounter frames;
  for (int frame = 0; frame < 100; ++frame) {
    // The five gestures repeat in order, 20 rounds in all, so each press is followed by its
    // release.
    h.frame(gestures[frame % 5]);
    sum += h.scene().findByName("Fixed Joystick")->getComponent<FixedJoystick>()->vertical();
    h.ui.forEachMarker(map, [&](const MinimapBlip& b) { sum += b.map.x; });
    clickJournal().clear();
  }
  EXPECT_EQ(frames.count(), 0u);
  EXPECT_NE(sum, 0.0f) << "the frames did drag the stick and list the markers";
}

}  // namespace
}  // namespace qv::test
