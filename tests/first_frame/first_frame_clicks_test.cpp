#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/input_tap.h"
#include "platform/core/component.h"
#include "platform/core/services.h"
#include "platform/input/input_state.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "run/game.h"
#include "support/game_fixture.h"

namespace qv::test {
namespace {

// A tap or a console click may reach a scene between its load and its first frame; every bound
// button of every shipped scene must then meet components that have taken their references.
const char* const kScenes[] = {"Mainmenu", "InAppurchase", "LevelSelection", "Loading",
                               "MainScene"};

// Joins a button's click bindings last, so a test sees that a tap reached the button.
class TapProbe : public Component {
 public:
  static inline int taps = 0;
  static void describe(FieldTableBuilder<TapProbe>& t) { t.handler("Tapped", &TapProbe::Tapped); }
  void Tapped() { ++taps; }

  static void attach(Button& button) {
    static const bool registered = (componentRegistry().add<TapProbe>("TapProbe"), true);
    (void)registered;
    auto& probe = button.object().scene().addComponent<TapProbe>(button.object());
    button.onClick.bindings().push_back({&probe, probe.type().fields().handler("Tapped"), 0});
  }
};

bool bound(const Button& b) {
  return !b.onClick.bindings().empty() || !b.onPress.bindings().empty() ||
         !b.onRelease.bindings().empty();
}

void collectButtons(SceneObject& o, std::vector<std::string>& paths) {
  if (const Button* b = o.getComponent<Button>(); b && bound(*b)) paths.push_back(o.path());
  for (SceneObject* child : o.children()) collectButtons(*child, paths);
}

// Brings a button that the scene keeps hidden (a panel's control) within reach, as if its panel
// had been opened.
void reveal(SceneObject& o) {
  for (SceneObject* at = &o; at; at = at->parent()) at->setActive(true);
  o.getComponent<Button>()->interactable = true;
}

class FirstFrameClicks : public GameFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  std::vector<std::string> boundButtons() {
    startGame();
    const auto error = tryLoad(GetParam());
    EXPECT_FALSE(error) << *error;
    if (error) return {};
    std::vector<std::string> paths;
    for (SceneObject* root : scene().roots()) collectButtons(*root, paths);
    game_.reset();
    return paths;
  }

  glm::vec2 windowPoint(const std::string& path) {
    UiSystem& ui = *services().ui;
    ui.layout(scene());
    const glm::vec2 centre = at<RectTransform>(path).screenRect().center();
    return {centre.x, ui.screenSize().y - centre.y};
  }
};

// Through the window: the tap is read with the first frame's input and delivered after the start
// pass, so it reaches the buttons the screen shows once started.
TEST_P(FirstFrameClicks, ATapOnAnyButtonInTheFirstFrameIsHandled) {
  int laidOut = 0, reached = 0;
  for (const std::string& path : boundButtons()) {
    SCOPED_TRACE(path);
    startGame();
    ASSERT_FALSE(tryLoad(GetParam()));
    SceneObject& button = *scene().findObject(path);
    if (!button.getComponent<RectTransform>()) continue;  // laid out by no canvas: no tap finds it
    ++laidOut;
    TapProbe::attach(*button.getComponent<Button>());
    TapProbe::taps = 0;
    const glm::vec2 point = windowPoint(path);
    game_->queueInput([point](InputState& in) {
      in.pointerDown(0, point);
      in.pointerUp(0, point);
    });
    run(3);
    if (HasFatalFailure()) return;
    reached += TapProbe::taps;
    game_.reset();
  }
  if (laidOut > 0) EXPECT_GT(reached, 0) << "no tap reached a button";
}

// Presses one control through the frame's input step once, as the keyboard's focus, a pad, the
// bot or a replay do.
class OneClick final : public InputTap {
 public:
  explicit OneClick(Button& button) : button_(&button) {}
  void frameInput(FrameInput& frame) override {
    if (Button* b = button_.get()) frame.add(*b, ButtonEvent::Kind::Click);
    button_ = Ref<Button>();
  }

 private:
  Ref<Button> button_;
};

// Through the input step's own events: they reach the scene after its start pass too, as the
// window's taps do.
TEST_P(FirstFrameClicks, AControlPressedAtTheInputStepOfTheFirstFrameIsHandled) {
  int pressable = 0, reached = 0;
  for (const std::string& path : boundButtons()) {
    SCOPED_TRACE(path);
    startGame();
    ASSERT_FALSE(tryLoad(GetParam()));
    Button& button = *scene().findObject(path)->getComponent<Button>();
    if (button.interactable && button.object().activeSelf()) ++pressable;
    TapProbe::attach(button);
    TapProbe::taps = 0;
    OneClick click(button);
    game_->addInputTap(click);
    run(3);
    game_->removeInputTap(click);
    if (HasFatalFailure()) return;
    reached += TapProbe::taps;
    game_.reset();
  }
  if (pressable > 0) EXPECT_GT(reached, 0) << "no press reached a button";
}

// Through a driver between frames (the console's click), on every bound button, the hidden ones
// shown first as their panels would be.
TEST_P(FirstFrameClicks, AClickBetweenTheLoadAndTheFirstFrameIsHandled) {
  for (const std::string& path : boundButtons()) {
    SCOPED_TRACE(path);
    startGame();
    ASSERT_FALSE(tryLoad(GetParam()));
    game_->runtime().startScene();
    SceneObject& button = *scene().findObject(path);
    reveal(button);
    TapProbe::attach(*button.getComponent<Button>());
    TapProbe::taps = 0;
    button.getComponent<Button>()->pointerDown();
    button.getComponent<Button>()->pointerUp(true);
    EXPECT_EQ(TapProbe::taps, 1);
    run(3);
    if (HasFatalFailure()) return;
    game_.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, FirstFrameClicks, ::testing::ValuesIn(kScenes));

}  // namespace
}  // namespace qv::test
