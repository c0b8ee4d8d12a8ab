#include "input/gamepad_controls.h"

#include <gtest/gtest.h>

#include "level/game_manager.h"
#include "platform/input/input_state.h"
#include "platform/store/progress_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "player/player_button.h"
#include "screens/mainmenu.h"
#include "screens_flow/flow_game.h"

namespace qv::test {
namespace {

class Gamepad : public FlowGame {
 protected:
  // One frame with the pad in this state, fed in where the devices' events go: the pointer
  // with the events, the action controls as the frame's button events.
  void padFrame(float dt_s = kDt_s) {
    if (!tapped_) {
      controls_.setPad(&pad_);
      game_->addInputTap(controls_);
      tapped_ = true;
    }
    game_->queueInput(
        [this, dt_s](InputState& raw) { controls_.apply(pad_, *services().ui, raw, dt_s); });
    frame();
    for (ButtonState& b : pad_.buttons) b.pressed = b.released = false;
  }
  void TearDown() override {
    if (tapped_) game_->removeInputTap(controls_);
    FlowGame::TearDown();
  }
  void setButton(PadButton which, bool down) {
    ButtonState& b = pad_.buttons[static_cast<std::size_t>(which)];
    b.pressed = down && !b.held;
    b.released = !down && b.held;
    b.held = down;
  }

  GamepadControls controls_;
  GamepadState pad_{.connected = 1};
  bool tapped_ = false;
};

// In play the face buttons hold the on-screen action controls: held for as long as the button.
TEST_F(Gamepad, InPlayTheFaceButtonsHoldTheActionControls) {
  start();
  playLevel(0);
  frame();
  controls_.sceneLoaded(scene());
  PlayerButton& buttons = *scene().find<PlayerButton>();

  // A control the level keeps off screen does nothing when its pad button is pressed.
  struct Case {
    PadButton pad;
    bool PlayerButton::*flag;
    const char* control;
  };
  for (const Case& c : {Case{PadButton::A, &PlayerButton::isAttack, "Attack"},
                        Case{PadButton::X, &PlayerButton::isWalk, "Walk"},
                        Case{PadButton::Y, &PlayerButton::isCreeping, "Creep"}}) {
    SCOPED_TRACE(c.control);
    const bool onScreen =
        scene().findObject(std::string("Canvas/ActionControls/") + c.control)->activeInHierarchy();
    setButton(c.pad, true);
    padFrame();
    EXPECT_EQ(buttons.*c.flag, onScreen);
    padFrame();
    EXPECT_EQ(buttons.*c.flag, onScreen) << "held on";
    setButton(c.pad, false);
    padFrame();
    EXPECT_FALSE(buttons.*c.flag);
  }
  EXPECT_TRUE(scene().findObject("Canvas/ActionControls/Attack")->activeInHierarchy());

  setButton(PadButton::Start, true);
  padFrame();
  setButton(PadButton::Start, false);
  padFrame();
  EXPECT_TRUE(at<GameManager>("GameManager").Pause->activeSelf()) << "Start pauses";
}

// Off play the stick moves the pointer (from wherever the mouse left it) and A taps with it.
TEST_F(Gamepad, InMenusTheStickPointsAndATaps) {
  start();
  load("Mainmenu");
  advance(2.5);
  controls_.sceneLoaded(scene());
  UiSystem& ui = *services().ui;
  padFrame();
  const glm::vec2 middle = 0.5f * ui.screenSize();
  EXPECT_EQ(services().input->pointer(kMousePointer).position_px, middle);

  pad_.stick = {1.0f, 0.0f};
  padFrame(0.5f);
  pad_.stick = {};
  EXPECT_NEAR(services().input->pointer(kMousePointer).position_px.x,
              middle.x + 0.45f * ui.screenSize().y, 1.0f);

  const Mainmenu& menu = *scene().find<Mainmenu>();
  const ScreenRect& play = menu.PlayButton->getComponent<RectTransform>()->screenRect();
  const glm::vec2 onPlay{play.center().x, ui.screenSize().y - play.center().y};
  game_->queueInput([onPlay](InputState& raw) { raw.pointerMove(kMousePointer, onPlay); });
  frame();
  setButton(PadButton::A, true);
  padFrame();
  setButton(PadButton::A, false);
  padFrame();
  EXPECT_EQ(scene().name(), "InAppurchase");
}

}  // namespace
}  // namespace qv::test
