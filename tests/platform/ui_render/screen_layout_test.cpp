#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/game_manager.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/core/scene.h"
#include "platform/ui/fixed_joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "platform/ui_render/ad_layout.h"
#include "support/game_fixture.h"
#include "support/ui_frames.h"

namespace qv::test {
namespace {

struct Aspect {
  const char* name;
  glm::vec2 size;
};

void PrintTo(const Aspect& a, std::ostream* os) {
  *os << a.name;
}

// A phone held sideways: the old 4:3 tablets, the common 16:9 and today's tall 21:9 phones.
constexpr Aspect kAspects[] = {
    {"4x3", {1440.0f, 1080.0f}}, {"16x9", {1920.0f, 1080.0f}}, {"21x9", {2520.0f, 1080.0f}}};

struct Placed {
  std::string what;
  ScreenRect rect;
};

// The intersection runs from the larger minimum to the smaller maximum, and it must exceed one
// pixel on both axes. Rectangles spanning x 0 to 100 and 100 to 200 give a width of 0, and
// separated ones give a negative width, so neither pair counts.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
  // Shared edges are fine; a pixel of real overlap is not.
  const glm::vec2 lo = glm::max(a.min, b.min);
  const glm::vec2 hi = glm::min(a.max, b.max);
  return hi.x - lo.x > 1.0f && hi.y - lo.y > 1.0f;
}

// Coordinates are cut to whole pixels for the message only; the checks use the full values.
std::string describe(const ScreenRect& r) {
  return "(" + std::to_string(int(r.min.x)) + ", " + std::to_string(int(r.min.y)) + ")-(" +
         std::to_string(int(r.max.x)) + ", " + std::to_string(int(r.max.y)) + ")";
}

}  // namespace

// googletest finds PrintTo by argument-dependent lookup, which does not look into an unnamed
// namespace nested in the type's own. That is why the unnamed namespace is closed around this
// function.
void PrintTo(const ScreenState& s, std::ostream* os) {
  *os << s.scene << ":" << s.name;
}

namespace {

class ScreenLayout : public GameFixture,
                     public ::testing::WithParamInterface<std::tuple<ScreenState, Aspect>> {};

// The words of a level's end panels (what happened, the coins and time, the cause and its
// hint) are read on their own, so they too must be on screen and clear of controls and ads; a
// button's label is part of its button.
bool endPanelWords(const Scene& scene, const UiElement& e) {
  if (!e.text || !e.text->isActiveAndEnabled() || e.text->text.empty()) return false;
  const GameManager* game = scene.find<GameManager>();
  if (!game) return false;
  for (const SceneObject* p = &e.rect->object(); p; p = p->parent()) {
    if (p->getComponent<Button>()) return false;
    if (p == game->Success.get() || p == game->Fail.get() || p == game->Skip.get()) return true;
  }
  return false;
}

// Every control a player can use on the screen, the end panels' words, and every ad up, where
// the layout puts them.
std::vector<Placed> reachable(const Scene& scene, UiSystem& ui, const SimulatedAdNetwork& ads,
                              glm::vec2 screen) {
  std::vector<Placed> out;
  for (const UiElement& e : ui.drawOrder()) {
    const bool live = (e.button && e.button->interactable && e.button->isActiveAndEnabled()) ||
                      (e.joystick && e.joystick->isActiveAndEnabled());
    if (live || endPanelWords(scene, e))
      out.push_back({e.rect->object().path(), e.rect->screenRect()});
  }
  ads.forEachPlacement([&](const PlacementView& p) {
    if (!p.shown) return;
    if (p.format == AdFormat::Banner)
      out.push_back({"banner", bannerRect(screen, p.bannerPosition)});
    if (p.format == AdFormat::MRec)
      out.push_back({"medium rectangle", mrecRect(screen, p.mrecPosition)});
  });
  return out;
}

void expectInsideAndUncovered(const std::vector<Placed>& placed, glm::vec2 size) {
  for (const Placed& p : placed) {
    // Half a pixel of slack on each side keeps rounding in the layout from failing a control that
    // sits on the edge.
    EXPECT_TRUE(p.rect.min.x >= -0.5f && p.rect.min.y >= -0.5f && p.rect.max.x <= size.x + 0.5f &&
                p.rect.max.y <= size.y + 0.5f)
        << p.what << " at " << describe(p.rect) << " leaves the screen";
  }
  for (std::size_t i = 0; i < placed.size(); ++i) {
    // Starting after i compares each pair once and no rectangle with itself.
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      EXPECT_FALSE(overlap(placed[i].rect, placed[j].rect))
          << placed[i].what << " " << describe(placed[i].rect) << " and " << placed[j].what << " "
          << describe(placed[j].rect) << " cover each other";
    }
  }
}

TEST_P(ScreenLayout, EveryControlIsInsideTheScreenAndUncovered) {
  const auto& [state, aspect] = GetParam();
  startGame();
  std::string output;
  ASSERT_TRUE(runScript(*game_, state.script, output)) << output;
  UiSystem& ui = *services().ui;
  ui.setScreenSize(aspect.size);
  ui.layout(scene());
  expectInsideAndUncovered(reachable(scene(), ui, game_->adNetwork(), aspect.size), aspect.size);
}

class ActionControls : public GameFixture, public ::testing::WithParamInterface<Aspect> {};

// Play shows some of the action controls at a time, eating and water others; all five at once
// must still fit beside the stick and under the map.
TEST_P(ActionControls, AllFiveAtOnceFitTheLowerRightCorner) {
  startGame();
  std::string output;
  ASSERT_TRUE(runScript(*game_, findScreenState("MainScene", "play")->script, output)) << output;
  for (SceneObject* control : scene().findObject("Canvas/ActionControls")->children())
    control->setActive(true);
  UiSystem& ui = *services().ui;
  ui.setScreenSize(GetParam().size);
  ui.layout(scene());
  const auto placed = reachable(scene(), ui, game_->adNetwork(), GetParam().size);
  EXPECT_GE(placed.size(), 9u) << "stick, five actions, pause, camera and the banner";
  expectInsideAndUncovered(placed, GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Phones, ActionControls, ::testing::ValuesIn(kAspects),
                         [](const auto& info) { return std::string(info.param.name); });

// Combines each screen state with each of the three shapes. Names join scene, state and shape, as
// in MainScene_play_21x9, and have to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(AllScreens, ScreenLayout,
                         ::testing::Combine(::testing::ValuesIn(kScreenStates),
                                            ::testing::ValuesIn(kAspects)),
                         [](const auto& info) {
                           const ScreenState& s = std::get<0>(info.param);
                           return std::string(s.scene) + "_" + std::string(s.name) + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace qv::test
