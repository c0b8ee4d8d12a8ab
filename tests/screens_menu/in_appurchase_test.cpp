/*
 * Plays through the animal shop with its scene loaded for real, by calling the screen's own button
 * handlers and reading its fields. Ownership flags go into the store before the load, so each case
 * opens with known purchases. The browsing test walks a table of next and back steps and compares
 * the controls at the end of each walk. The two Play tests differ in whether an interstitial is
 * ready, which decides if the next scene is requested at once or waits for the ad to close.
 */
#include "screens/in_appurchase.h"

#include "platform/store/progress_store.h"
#include "platform/ui/widgets.h"
#include "screen_fixture.h"

namespace qv {
namespace {

class InAppurchaseTest : public ScreenTest {
 protected:
  // Loads the scene afresh on each call, so a case starts at index 0 whatever the one before it
  // did. The single frame lets the screen run before the test touches it.
  InAppurchase& open(int32_t car2, int32_t car3) {
    game_->services().store->setInt("car2", car2);
    game_->services().store->setInt("car3", car3);
    EXPECT_EQ(load("InAppurchase"), std::nullopt);
    frames(1);
    return screen<InAppurchase>();
  }
};

// The expected state after the last step. Playerprice is the last price set on the way, not the
// price of the animal shown: "NB" ends on index 0 with the price hidden, yet still holds the 1800
// set at index 1. A flag that is neither 0 nor 1 leaves the buttons as they were, as the last row
// shows.
struct BrowseCase {
  const char* name;
  int32_t car2, car3;
  const char* steps;  // N next, B back
  int index;
  bool unlock, play, next, back, price;
  int32_t Playerprice;
};

// Four animals in the scene; the scene opens on index 0 with play and next shown.
constexpr BrowseCase kBrowse[] = {
    // name                     car2 car3 steps  idx unlock play  next   back   price  Playerprice
    {"opening", 0, 0, "", 0, false, true, true, false, false, 0},
    {"to 1 not owned", 0, 0, "N", 1, true, false, true, true, true, 1800},
    {"to 1 owned", 1, 0, "N", 1, false, true, true, true, false, 0},
    {"to 2 not owned", 0, 0, "NN", 2, true, false, false, true, true, 3000},
    {"to 2 owned", 1, 1, "NN", 2, false, true, false, true, false, 0},
    {"to owned 2 past 1", 0, 1, "NN", 2, false, true, false, true, false, 1800},
    {"back to 1 not owned", 0, 0, "NNB", 1, true, false, true, true, true, 1800},
    {"owned 2 back to 1", 0, 1, "NNB", 1, true, false, true, true, false, 1800},
    {"back to 1 owned", 1, 1, "NNB", 1, false, true, true, true, false, 0},
    {"back to 0", 0, 0, "NB", 0, false, true, true, false, false, 1800},
    {"back on 0 stays", 0, 0, "B", 0, false, true, true, false, false, 0},
    {"to 3, priced", 0, 0, "NNN", 3, true, false, false, true, true, 4500},
    {"next on the last stays", 0, 0, "NNNN", 3, true, false, false, true, true, 4500},
    {"unknown flag", 2, 0, "N", 1, false, true, true, false, false, 0},
};

TEST_F(InAppurchaseTest, BrowsingSetsTheControlsByIndexAndOwnership) {
  for (const BrowseCase& c : kBrowse) {
    SCOPED_TRACE(c.name);
    InAppurchase& shop = open(c.car2, c.car3);
    for (const char* s = c.steps; *s; ++s) {
      if (*s == 'N') {
        shop.NextPlayer();
      } else {
        shop.BackPlayer();
      }
    }
    EXPECT_EQ(shop.q, c.index);
    EXPECT_EQ(InAppurchase::count, c.index);
    // Exactly one animal may be visible, the one at the current index.
    for (int i = 0; i < static_cast<int>(shop.Player.size()); ++i)
      EXPECT_EQ(activeSelf(shop.Player[i]), i == c.index);
    EXPECT_EQ(activeSelf(shop.Unlockbutton), c.unlock);
    EXPECT_EQ(activeSelf(shop.Playbutton), c.play);
    EXPECT_EQ(activeSelf(shop.Nextbutton), c.next);
    EXPECT_EQ(activeSelf(shop.Backbutton), c.back);
    EXPECT_EQ(activeSelf(shop.Pricebutton), c.price);
    EXPECT_EQ(shop.Playerprice, c.Playerprice);
    // At 0 no price has been set in this walk, so there is no text to compare.
    if (c.Playerprice) {
      EXPECT_EQ(shop.PlayerpriceText->text, std::to_string(c.Playerprice));
    }
  }
}

TEST_F(InAppurchaseTest, PlayWithoutAnInterstitialLeavesTheBannerUp) {
  InAppurchase& shop = open(0, 0);
  const std::string banner = shop.bannerAdUnitId;
  const int loads = ads().loadsRequested(AdFormat::Interstitial);
  shop.Play();
  EXPECT_TRUE(game_->runtime().loadPending());
  // Play without an ad goes straight on and does not ask for a new one.
  EXPECT_EQ(ads().loadsRequested(AdFormat::Interstitial), loads);
  EXPECT_TRUE(ads().bannerVisible(banner));
}

TEST_F(InAppurchaseTest, PlayAfterAnInterstitialHidesTheBanner) {
  // Scripted before the shop opens, so that an interstitial is ready by the time Play is called.
  ads().script(AdFormat::Interstitial, ScriptState::Ready);
  InAppurchase& shop = open(0, 0);
  frames(1);
  // Held as a copy, so the last check does not read the screen after Play has moved on.
  const std::string banner = shop.bannerAdUnitId;
  shop.Play();
  // While the ad is up no scene is requested. The choice waits in b as kPlay, and the frame after
  // the close acts on it and resets b to kNone.
  EXPECT_FALSE(game_->runtime().loadPending());
  EXPECT_EQ(InAppurchase::b, InAppurchase::kPlay);
  ads().closeShown();
  frames(1);
  EXPECT_EQ(InAppurchase::b, InAppurchase::kNone);
  EXPECT_FALSE(ads().bannerVisible(banner));
}

}  // namespace
}  // namespace qv
