#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/settings.h"

namespace qv {

class AdMediation;

// The advertisement pattern every screen follows, in one place: SDK start-up, the formats'
// set-up, load retries with a growing delay, gated actions and the closing handler.
//
// A screen keeps its own advertisement fields (unit ids, retry counters, banner colour, the
// medium rectangle's panel) under their designer names and hands them here by reference. It also
// binds handlers named "LoadInterstitial" and "LoadRewardedAd", which the retry calls by name
// after its delay, so a retry ends with the screen like any timer.
class AdPlacements {
 public:
  enum class Format { Banner, Interstitial, Rewarded, MRec };

  struct Fields {
    std::string* interstitialUnit = nullptr;
    std::string* bannerUnit = nullptr;
    std::string* rewardedUnit = nullptr;
    std::string* mrecUnit = nullptr;
    int32_t* interstitialRetry = nullptr;
    int32_t* rewardedRetry = nullptr;
    Color* bannerColor = nullptr;
    Ref<SceneObject>* mrecPanel = nullptr;
  };

  // The settings a screen's ad units take where its scene leaves them empty; a screen without a
  // format has none for it.
  struct UnitDefaults {
    std::string Settings::*interstitial = nullptr;
    std::string Settings::*banner = nullptr;
    std::string Settings::*rewarded = nullptr;
    std::string Settings::*mrec = nullptr;
  };

  // What the screen does when its full-screen ads close. interstitialDisplayFailed runs after
  // the new load that a display failure always requests, for a screen that must not wait for a
  // close that will never come.
  struct Closing {
    std::function<void()> interstitialHidden;
    std::function<void()> rewardedHidden;
    std::function<void()> interstitialDisplayFailed = nullptr;
  };

  // Screen start: the empty unit ids from their settings, the initialisation handler, the SDK
  // key, initialisation, then each format in the screen's order, without waiting for
  // initialisation to finish.
  void start(Component& screen, const Fields& fields, const UnitDefaults& units,
             std::initializer_list<Format> order, Closing closing);

  void loadInterstitial();
  void loadRewarded();
  bool interstitialReady() const;
  bool rewardedReady() const;
  void showInterstitial();
  void showRewarded();

  // A gated action: with an interstitial ready, shows it, stores `code` in the screen's pending
  // code and returns true (the action runs when it closes); otherwise returns false and the
  // caller runs the action at once.
  bool gate(int32_t& pendingCode, int32_t code);

  // The medium rectangle with its panel; hiding is HideMrecAds: the panel, then the ad.
  void showMrec();
  void hideMrec();
  void hideBanner();

  // The retry delay after `failures` failed loads in a row: 2, 4, ... 64 s, then 64 s.
  static float retryDelay_s(int32_t failures);

 private:
  void setUpBanner();
  void setUpInterstitial();
  void setUpRewarded();
  void setUpMrec();
  AdMediation& ads() const;

  Component* screen_ = nullptr;
  // Copied into every handler, which checks it before touching the screen: events for a screen
  // that is gone are dropped.
  Ref<Component> alive_;
  Fields fields_;
  Closing closing_;
  // The scene's serial, by which the frame ends every subscription, and this screen, which a
  // throwing handler is reported as.
  AdOwner owner_;
};

// Which units each screen shows: the splash and level selection share interstitial unit 1 with
// the play scene, the menu and the shop share unit 2; the menu holds banner unit 1 and level
// selection banner unit 2 without showing them.
namespace ad_units {
inline constexpr AdPlacements::UnitDefaults kSplash{&Settings::interstitialUnit1};
inline constexpr AdPlacements::UnitDefaults kMainmenu{
    &Settings::interstitialUnit2, &Settings::bannerUnit1, nullptr, &Settings::mrecUnit};
inline constexpr AdPlacements::UnitDefaults kShop{&Settings::interstitialUnit2,
                                                  &Settings::bannerUnit2, &Settings::rewardedUnit,
                                                  &Settings::mrecUnit};
inline constexpr AdPlacements::UnitDefaults kLevelSelection{&Settings::interstitialUnit1,
                                                            &Settings::bannerUnit2};
inline constexpr AdPlacements::UnitDefaults kPlayScene{
    &Settings::interstitialUnit1, &Settings::bannerUnit1, &Settings::rewardedUnit,
    &Settings::mrecUnit};
}  // namespace ad_units

}  // namespace qv
