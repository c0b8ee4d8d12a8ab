/*
 * Loads the main menu in a simulated game and checks its timed reveal, back key, way to the shop
 * and sound buttons. Time moves only when a test steps frames, so each check falls at a known
 * point of the reveal. Ad requests and clicks are read from counters in the simulated ad network
 * and silent audio, compared with their values just before the action.
 */
#include "screens/mainmenu.h"

#include "platform/animation/animator_component.h"
#include "platform/input/input_state.h"
#include "platform/ui/widgets.h"
#include "screen_fixture.h"

namespace qv {
namespace {

class MainmenuTest : public ScreenTest {
 protected:
  // The game must be started by the base before a scene can load. A load error is fatal here, so
  // the test body does not run without a menu.
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_EQ(load("Mainmenu"), std::nullopt);
  }
  // An empty reference counts as not interactable; an object that is present must carry a Button.
  bool interactable(const Ref<SceneObject>& o) {
    return o.get() && o->getComponent<Button>()->interactable;
  }
};

TEST_F(MainmenuTest, RevealsTheButtonsInStagesAndEnablesThemAtTwoSeconds) {
  Mainmenu& menu = screen<Mainmenu>();
  AnimatorComponent* pulse = menu.PlayButton->getComponent<AnimatorComponent>();
  // The waits add up: the checks fall at 0.9, 1.1, 1.6 and 2.1 seconds, on either side of each
  // stage.
  seconds(0.9);
  EXPECT_FALSE(activeSelf(menu.ShareButton));
  seconds(0.2);
  EXPECT_TRUE(activeSelf(menu.ShareButton));
  EXPECT_TRUE(activeSelf(menu.RateusButton));
  EXPECT_FALSE(activeSelf(menu.PlayButton));
  EXPECT_FALSE(pulse->enabled());
  seconds(0.5);
  EXPECT_TRUE(activeSelf(menu.PlayButton));
  EXPECT_TRUE(pulse->enabled());
  EXPECT_FALSE(interactable(menu.FbButton));
  seconds(0.5);
  for (const Ref<SceneObject>* b : {&menu.FbButton, &menu.RateusButton, &menu.ShareButton,
                                    &menu.MoreButton, &menu.TwitterButton, &menu.ResetButton,
                                    &menu.YoutubeButton, &menu.ExitButton, &menu.PlayButton}) {
    EXPECT_TRUE(interactable(*b)) << (*b)->path();
  }
}

TEST_F(MainmenuTest, HeldBackKeyClicksAndAsksForAnInterstitialEveryFrame) {
  Mainmenu& menu = screen<Mainmenu>();
  // This is past the two-second reveal, so the buttons are already enabled and their being off
  // later is the panel's doing.
  seconds(2.5);
  const int clicks = audio().oneShotsPlayed();
  const int loads = ads().loadsRequested(AdFormat::Interstitial);
  game_->queueInput([](InputState& input) { input.keyDown(Key::Back); });
  frames(4);
  EXPECT_EQ(audio().oneShotsPlayed() - clicks, 4);
  EXPECT_EQ(ads().loadsRequested(AdFormat::Interstitial) - loads, 4);
  EXPECT_TRUE(activeSelf(menu.RateUs));
  EXPECT_TRUE(activeSelf(menu.MrecPanel));
  EXPECT_FALSE(interactable(menu.PlayButton));
  game_->queueInput([](InputState& input) { input.keyUp(Key::Back); });
  // The total stays at 4: two frames without the key add no click.
  frames(2);
  EXPECT_EQ(audio().oneShotsPlayed() - clicks, 4);
}

// The back key during the reveal opens the rate-us panel; the reveal must not then wake the
// buttons behind it.
TEST_F(MainmenuTest, BackKeyDuringTheRevealKeepsTheButtonsOffBehindThePanel) {
  Mainmenu& menu = screen<Mainmenu>();
  seconds(0.5);
  game_->queueInput([](InputState& input) { input.keyDown(Key::Back); });
  frames(1);
  game_->queueInput([](InputState& input) { input.keyUp(Key::Back); });
  // Runs to about 2.5 seconds, beyond the moment the reveal would have enabled the buttons.
  seconds(2.0);
  EXPECT_TRUE(activeSelf(menu.RateUs));
  EXPECT_FALSE(interactable(menu.PlayButton));
  menu.RateusNo();
  menu.No();
  EXPECT_TRUE(interactable(menu.PlayButton));
}

TEST_F(MainmenuTest, PlayWithoutAnInterstitialLoadsTheShopAndAsksForTheNextOne) {
  Mainmenu& menu = screen<Mainmenu>();
  seconds(2.5);
  const int loads = ads().loadsRequested(AdFormat::Interstitial);
  menu.Play();
  EXPECT_EQ(ads().loadsRequested(AdFormat::Interstitial), loads + 1);
  // Play only asks for the scene; the change happens when the pending load is applied.
  ASSERT_EQ(game_->runtime().applyPendingLoad(), std::nullopt);
  EXPECT_EQ(game_->runtime().scene()->name(), "InAppurchase");
}

TEST_F(MainmenuTest, SoundButtonsSwitchTheEngineWideVolume) {
  Mainmenu& menu = screen<Mainmenu>();
  menu.SoundStop();
  EXPECT_EQ(audio().listenerVolume(), 0.0f);
  // A second stop must leave the sound off, which a toggle would not.
  menu.SoundStop();
  EXPECT_EQ(audio().listenerVolume(), 0.0f);
  menu.SoundPlay();
  EXPECT_EQ(audio().listenerVolume(), 1.0f);
}

}  // namespace
}  // namespace qv
