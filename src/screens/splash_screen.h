#pragma once

#include <string>

#include "base/ad_placements.h"
#include "base/game_globals.h"
#include "platform/core/component_type.h"

namespace qv {

// The first scene: starts the ads, holds the picture for 5 s (LevelStart, then LevelStartup),
// shows an interstitial if one loaded in time and goes on to the main menu.
class SplashScreen final : public Component {
 public:
  static constexpr int32_t& a = SplashScreenGlobals::a;

  // Pending-action codes.
  enum Code : int32_t { kNone = 0, kToMainmenu = 1 };

  static constexpr float kLevelStartWait_s = 2.5f;
  static constexpr float kLevelStartupWait_s = 2.5f;

  std::string adUnitIdInterstitial;
  int32_t retryAttempt = 0;

  static void describe(FieldTableBuilder<SplashScreen>& t);

  void onStart() override;

  void LoadInterstitial();
  void ShowInterstitial();
  void OnInterstitialHiddenEvent();

 private:
  Sequence LevelStart();
  Sequence LevelStartup();
  void goToMainmenu();
  void interstitialFailedToDisplay();

  AdPlacements ads_;
};

}  // namespace qv
