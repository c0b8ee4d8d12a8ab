#include "flow_game.h"
#include "platform/ads/simulated_ad_network.h"
#include "screens/splash_screen.h"

namespace qv::test {
namespace {

// The shipped assets without a main menu: the splash's request for it then fails to apply and
// the splash stays loaded, so what it did in its last frame can still be read.
class SplashWithoutMenu : public FlowGame {
 protected:
  void SetUp() override {
    FlowGame::SetUp();
    copyAssets();
    std::filesystem::remove(scenePath("Mainmenu"));
  }
};

TEST_F(SplashWithoutMenu, AnInterstitialThatCannotBeShownStillLeadsToTheMenu) {
  start();
  SimulatedAdNetwork& ads = game_->adNetwork();
  ads.script(AdFormat::Interstitial, ScriptState::Ready);
  ads.script(AdFormat::Interstitial, ScriptState::DisplayFail);
  std::optional<std::string> error;
  while (!error && now() < 6.0) {
    const int loadsBefore = ads.loadsRequested(AdFormat::Interstitial);
    const int32_t codeBefore = SplashScreen::a;
    error = game_->runtime().frame(kDt_s);
    if (error) {
      // The failure's frame: the code was set by the show, is cleared now, and a new load was
      // asked for besides the way on.
      EXPECT_EQ(codeBefore, SplashScreen::kToMainmenu);
      EXPECT_EQ(ads.loadsRequested(AdFormat::Interstitial), loadsBefore + 1);
    }
  }
  ASSERT_TRUE(error) << "the splash never asked for the menu";
  EXPECT_NE(error->find("\"Mainmenu\""), std::string::npos) << *error;
  EXPECT_EQ(SplashScreen::a, SplashScreen::kNone);
  EXPECT_GE(now(), 5.0);
}

}  // namespace
}  // namespace qv::test
