/*
 * Checks which markers a minimap reports and where it places them around the object it follows.
 * The fixture loads a small level and gathers the map's callbacks into a table keyed by object
 * name. The tests then turn, hide, disable, remove or destroy objects and gather again, because a
 * table is a snapshot and does not follow later changes.
 */
#include "platform/ui/minimap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ui_harness.h"

namespace qv::test {
namespace {

// The player at (10, 0, 10) facing +X; the map shows 60 units to its edge.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Minimap", "components": [{"type": "RectTransform"},
                                       {"type": "Minimap", "fields": {"follow": "Player", "worldRadius": 60}}]}]},
  {"name": "Player", "position": [10, 0, 10], "rotation": [0, 90, 0],
   "components": [{"type": "MinimapMarker", "fields": {"color": [0, 1, 0, 1]}}]},
  {"name": "Goat", "position": [10, 0, 40], "components": [{"type": "MinimapMarker"}]},
  {"name": "Lion", "position": [70, 0, 10], "components": [{"type": "MinimapMarker", "fields": {"icon": "lion"}}]},
  {"name": "Far", "position": [200, 0, 10], "components": [{"type": "MinimapMarker"}]},
  {"name": "Level2", "active": false, "children": [
    {"name": "Hyena", "position": [0, 0, 0], "components": [{"type": "MinimapMarker"}]}]}
]})";

struct MapScene : ::testing::Test {
  UiHarness h;
  Minimap* map = nullptr;
  void SetUp() override {
    h.load(kLevel);
    map = &h.get<Minimap>("Hud/Minimap");
  }
  // Object names must be unique in the level, or a later blip would overwrite an earlier one.
  std::map<std::string, MinimapBlip> blips() {
    std::map<std::string, MinimapBlip> out;
    h.ui.forEachMarker(*map,
                       [&](const MinimapBlip& b) { out[b.marker->object().name().str()] = b; });
    return out;
  }
  MinimapMarker& marker(std::string_view path) { return h.get<MinimapMarker>(path); }
};

::testing::AssertionResult near(glm::vec2 got, glm::vec2 want) {
  // Returns a result with a message rather than a bool, so a failed check prints both points.
  if (glm::length(got - want) <= 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << got.x << ", " << got.y << ") is not (" << want.x << ", " << want.y << ")";
}

TEST_F(MapScene, MarkersSitAroundTheFollowedObjectTurnedToItsHeading) {
  auto b = blips();
  // Stops on a wrong count because the lookups below use operator[], which would quietly add an
  // empty blip for a missing name.
  ASSERT_EQ(b.size(), 4u) << "markers of inactive objects are not shown";
  EXPECT_TRUE(near(b["Player"].map, {0, 0}));
  EXPECT_TRUE(near(b["Goat"].offset_m, {0, 30}));
  // Goat is 30 units away on a map of radius 60, hence 0.5.
  EXPECT_TRUE(near(b["Goat"].map, {-0.5f, 0})) << "world +Z is on the left of an animal facing +X";
  EXPECT_TRUE(near(b["Lion"].map, {0, 1})) << "straight ahead is up, at the edge";
  EXPECT_TRUE(b["Lion"].inRange);
  // Far is 190 units away: it is still reported, only flagged as out of range.
  EXPECT_FALSE(b["Far"].inRange);

  map->rotateWithTarget = false;
  // Without turning, world +Z points up the map.
  EXPECT_TRUE(near(blips()["Goat"].map, {0, 0.5f}));

  h.scene().findObject("Level2")->setActive(true);
  EXPECT_TRUE(near(blips()["Hyena"].offset_m, {-10, -10}))
      << "a marker joins when its object is first shown";
}

TEST_F(MapScene, RemovedDisabledAndDestroyedMarkersLeaveTheMap) {
  marker("Goat").removeMarker();
  marker("Lion").setEnabled(false);
  h.scene().destroy(*h.scene().findObject("Far"));
  // The frame lets the destruction take effect before the markers are counted.
  h.frame();
  auto b = blips();
  EXPECT_EQ(b.size(), 1u);
  EXPECT_TRUE(b.count("Player"));

  marker("Lion").setEnabled(true);
  // Enabling does not undo removeMarker, unlike setEnabled(false), which it reverses.
  marker("Goat").setEnabled(true);
  b = blips();
  EXPECT_TRUE(b.count("Lion")) << "a disabled marker comes back when enabled";
  EXPECT_FALSE(b.count("Goat")) << "a removed marker stays off";
}

TEST_F(MapScene, FollowsWhateverItIsPointedAt) {
  map->setTarget(h.scene().findObject("Lion"));
  // Player at x 10 minus Lion at x 70 gives -60.
  EXPECT_TRUE(near(blips()["Player"].offset_m, {-60, 0}));
  h.scene().destroy(*h.scene().findObject("Lion"));
  h.frame();
  // Player and Goat still have markers, so it is the lost target that empties the map.
  EXPECT_TRUE(blips().empty()) << "a map whose target is gone shows nothing";
}

}  // namespace
}  // namespace qv::test
