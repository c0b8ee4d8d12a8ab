#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "support/allocation_counter.h"
#include "ui_harness.h"

namespace qv::test {
namespace {

// Runs one change to the scene from inside the frame's updates, after the input step's layout,
// as gameplay code would make it.
class Reshape final : public Component {
 public:
  static std::function<void(Scene&)>& pending() {
    static std::function<void(Scene&)> change;
    return change;
  }
  static void describe(FieldTableBuilder<Reshape>&) {}
  void onUpdate() override {
    if (!pending()) return;
    const auto change = std::move(pending());
    pending() = nullptr;
    change(scene());
  }
};

// At 1920 x 1080 a reference pixel is a screen pixel. Back covers the screen; Left and Right
// are its halves, Mover sits in the middle of Left; Hidden, inactive, in the middle of the
// screen.
constexpr const char* kHud = R"({"objects": [
  {"name": "Reshaper", "components": [{"type": "Reshape"}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [{"type": "RectTransform", "fields": {
       "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}},
     {"type": "Button"}]},
    {"name": "Left", "components": [{"type": "RectTransform", "fields": {
       "anchorMin": [0, 0], "anchorMax": [0.5, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}}],
     "children": [
      {"name": "Mover", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]},
    {"name": "Right", "components": [{"type": "RectTransform", "fields": {
       "anchorMin": [0.5, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}}]},
    {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"},
     {"type": "Button"}]}
  ]}
]})";

// Window pixels; the screen's middle row.
constexpr glm::vec2 kLeftMiddle{480.0f, 540.0f};
constexpr glm::vec2 kMiddle{960.0f, 540.0f};
constexpr glm::vec2 kRightMiddle{1440.0f, 540.0f};
constexpr glm::vec2 kLeftEdge{100.0f, 540.0f};

SceneObject& object(Scene& s, const char* path) {
  return *s.findObject(path);
}

SceneObject& addWidget(Scene& s, const char* name, SceneObject* parent) {
  SceneObject& o = s.createObject(name, parent);
  s.addComponent<RectTransform>(o);
  s.addComponent<Button>(o);
  return o;
}

struct Change {
  const char* name;
  void (*apply)(Scene&);
  glm::vec2 pointer;
  const char* pressed;  // what a pointer there presses after the change
  std::vector<std::string> drawn;
};

void PrintTo(const Change& c, std::ostream* os) {
  *os << c.name;
}

const Change kChanges[] = {
    {"created",
     [](Scene& s) { addWidget(s, "New", &object(s, "Hud")); },
     kMiddle,
     "New",
     {"Back", "Left", "Mover", "Right", "New"}},
    {"destroyed",
     [](Scene& s) { s.destroy(object(s, "Hud/Left/Mover")); },
     kLeftMiddle,
     "Back",
     {"Back", "Left", "Right"}},
    {"reparented",
     [](Scene& s) { object(s, "Hud/Left/Mover").setParent(&object(s, "Hud/Right")); },
     kRightMiddle,
     "Mover",
     {"Back", "Left", "Right", "Mover"}},
    {"activated",
     [](Scene& s) { object(s, "Hud/Hidden").setActive(true); },
     kMiddle,
     "Hidden",
     {"Back", "Left", "Mover", "Right", "Hidden"}},
    {"buttonAdded",
     [](Scene& s) { s.addComponent<Button>(object(s, "Hud/Left")); },
     kLeftEdge,
     "Left",
     {"Back", "Left", "Mover", "Right"}},
    {"canvasAdded",
     [](Scene& s) {
       SceneObject& overlay = s.createObject("Overlay");
       s.addComponent<Canvas>(overlay).sortOrder = 1;
       addWidget(s, "Cover", &overlay).getComponent<RectTransform>()->offsetMin = {-500, -500};
     },
     kLeftMiddle,
     "Cover",
     {"Back", "Left", "Mover", "Right", "Cover"}},
};

// true: the change is made by a component during the frame's updates; false: between frames.
class StructureChange : public ::testing::TestWithParam<std::tuple<Change, bool>> {
 protected:
  void SetUp() override {
    static bool registered = false;
    if (!registered) {
      componentRegistry().add<Reshape>("Reshape");
      registered = true;
    }
    h.load(kHud);
    h.frame();
  }

  std::vector<std::string> drawn() const {
    std::vector<std::string> names;
    for (const UiElement& e : h.ui.drawOrder()) names.push_back(e.rect->object().name().str());
    return names;
  }
  std::string held() const {
    for (const UiElement& e : h.ui.drawOrder()) {
      if (e.button && e.button->held()) return e.rect->object().name().str();
    }
    return "nothing";
  }

  UiHarness h;
};

TEST_P(StructureChange, ShowsInTheNextFramesDrawOrderAndHitTesting) {
  const auto& [change, duringUpdate] = GetParam();
  ASSERT_EQ(drawn(), (std::vector<std::string>{"Back", "Left", "Mover", "Right"}));
  if (duringUpdate) {
    Reshape::pending() = change.apply;
  } else {
    change.apply(h.scene());
  }
  h.frame();
  EXPECT_EQ(drawn(), change.drawn) << "drawn in the frame of the change";

  // The pointers' layout, and the removal of what was destroyed, are past here; the UI works
  // on what it resolved again and takes no memory for it.
  const AllocationCounter allocations;
  h.frame([&](InputState& in) { in.pointerDown(0, change.pointer); });
  const std::string pressed = held();
  h.frame([&](InputState& in) { in.pointerUp(0, change.pointer); });
  h.frame();
  EXPECT_EQ(allocations.count(), 0u);
  EXPECT_EQ(pressed, change.pressed);
  EXPECT_EQ(held(), "nothing");
  EXPECT_EQ(drawn(), change.drawn);
}

INSTANTIATE_TEST_SUITE_P(UiSystem, StructureChange,
                         ::testing::Combine(::testing::ValuesIn(kChanges), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "DuringUpdate" : "BetweenFrames");
                         });

}  // namespace
}  // namespace qv::test
