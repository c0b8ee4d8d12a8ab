#include "screens/splash_screen.h"

#include "base/vocabulary.h"
#include "platform/core/services.h"

namespace qv {

void SplashScreen::describe(FieldTableBuilder<SplashScreen>& t) {
  t.field("adUnitIdInterstitial", &SplashScreen::adUnitIdInterstitial)
      .field("retryAttempt", &SplashScreen::retryAttempt, "consecutive failed interstitial loads")
      .handler("LoadInterstitial", &SplashScreen::LoadInterstitial)
      .handler("ShowInterstitial", &SplashScreen::ShowInterstitial)
      .handler("OnInterstitialHiddenEvent", &SplashScreen::OnInterstitialHiddenEvent);
}

void SplashScreen::onStart() {
  AdPlacements::Closing closing;
  closing.interstitialHidden = [this] { OnInterstitialHiddenEvent(); };
  closing.interstitialDisplayFailed = [this] { interstitialFailedToDisplay(); };
  ads_.start(*this, {.interstitialUnit = &adUnitIdInterstitial, .interstitialRetry = &retryAttempt},
             ad_units::kSplash, {AdPlacements::Format::Interstitial}, std::move(closing));
  startSequence(LevelStart());
}

Sequence SplashScreen::LevelStart() {
  co_await wait(kLevelStartWait_s);
  startSequence(LevelStartup());
}

Sequence SplashScreen::LevelStartup() {
  co_await wait(kLevelStartupWait_s);
  if (ads_.interstitialReady()) {
    ads_.showInterstitial();
    a = kToMainmenu;
  } else {
    goToMainmenu();
  }
}

void SplashScreen::goToMainmenu() {
  services().loadScene(std::string(scenes::kMainmenu));
}

void SplashScreen::OnInterstitialHiddenEvent() {
  if (a == kToMainmenu) goToMainmenu();
  a = kNone;
}

// The splash has no button to press again, so an interstitial that cannot be shown would leave
// the player on a still picture for good: go on as if it had closed. The shared handler has
// already asked for a new load, which the menu's own start-up supersedes.
void SplashScreen::interstitialFailedToDisplay() {
  if (a != kToMainmenu) return;
  a = kNone;
  goToMainmenu();
}

void SplashScreen::LoadInterstitial() {
  ads_.loadInterstitial();
}

void SplashScreen::ShowInterstitial() {
  if (ads_.interstitialReady()) ads_.showInterstitial();
}

}  // namespace qv
