/*
 * Runs the ads of one screen: it picks the unit ids, starts the mediation service, subscribes to
 * its events, and loads and shows the ads. start() must come before any other member function that
 * reaches the service, because it stores the screen through which the service is found. Unit ids,
 * retry counts and the panel stay in the screen's own fields and are used through pointers, so
 * both sides see the same values. A failed load is tried again through a delayed call on the
 * screen, and the end of an ad is passed on through the closing callbacks.
 */
#include "base/ad_placements.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/ad_mediation.h"
#include "platform/core/log.h"
#include "platform/core/services.h"
#include "platform/core/settings.h"

namespace qv {

// The wait doubles with each failure and stops growing at the sixth: 1 gives 2 s, 3 gives 8 s, 6
// or more give 64 s.
float AdPlacements::retryDelay_s(int32_t failures) {
  return static_cast<float>(std::pow(2.0, std::min(6, failures)));
}

AdMediation& AdPlacements::ads() const {
  return *screen_->services().ads;
}

namespace {

// An id already set on the screen wins over the one in the settings. A null unit or a null setting
// means there is nothing to fill.
void fillEmpty(std::string* unit, std::string Settings::*setting, const Settings& settings) {
  if (unit && setting && unit->empty()) *unit = settings.*setting;
}

}  // namespace

// The fields are kept as pointers, so what they point to must outlive this object's use of them.
// Formats are set up in the given order, and each one listed needs its pointers to be set.
void AdPlacements::start(Component& screen, const Fields& fields, const UnitDefaults& units,
                         std::initializer_list<Format> order, Closing closing) {
  screen_ = &screen;
  // Handlers capture a copy of this reference and test it first, so an event that arrives after
  // the screen is gone returns before touching this or the fields.
  alive_ = Ref<Component>(&screen);
  fields_ = fields;
  closing_ = std::move(closing);
  Services& services = screen.services();
  // Empty ids are filled before any set-up, since the set-up functions pass them straight to the
  // service.
  fillEmpty(fields.interstitialUnit, units.interstitial, *services.settings);
  fillEmpty(fields.bannerUnit, units.banner, *services.settings);
  fillEmpty(fields.rewardedUnit, units.rewarded, *services.settings);
  fillEmpty(fields.mrecUnit, units.mrec, *services.settings);
  owner_ = AdOwner{services.sceneSerial, alive_};
  ads().onInitialized([] {});
  // The key is handed over before initialize(). A problem with it is logged and does not stop the
  // set-up.
  if (auto problem = ads().setSdkKey(services.settings->adSdkKey)) logWarning("ADS", *problem);
  ads().initialize();
  for (Format f : order) {
    switch (f) {
      case Format::Banner:
        setUpBanner();
        break;
      case Format::Interstitial:
        setUpInterstitial();
        break;
      case Format::Rewarded:
        setUpRewarded();
        break;
      case Format::MRec:
        setUpMrec();
        break;
    }
  }
}

void AdPlacements::setUpBanner() {
  const std::string& unit = *fields_.bannerUnit;
  ads().createBanner(unit, BannerPosition::TopCenter);
  ads().setBannerBackgroundColor(unit, *fields_.bannerColor);
  // Requested at once, without waiting for the load; the handler below asks again when a banner
  // has loaded.
  ads().showBanner(unit);
  // The loaded handler shows the banner of the unit the event names; the other banner events
  // need no reaction, so they get no handler.
  ads().subscribe<AdEvent::BannerLoaded>(
      owner_, [this, alive = alive_](std::string_view unitId, const AdInfo&) {
        if (alive) ads().showBanner(unitId);
      });
}

// Subscribes before the first load, so that the outcome of that load finds its handlers in place.
void AdPlacements::setUpInterstitial() {
  ads().subscribe<AdEvent::InterstitialLoaded>(
      owner_, [this, alive = alive_](std::string_view, const AdInfo&) {
        if (alive) *fields_.interstitialRetry = 0;
      });
  ads().subscribe<AdEvent::InterstitialLoadFailed>(
      owner_, [this, alive = alive_](std::string_view, const ErrorInfo&) {
        if (!alive) return;
        // Counts failures in a row, as a successful load sets it back to 0. It is raised before
        // the delay is computed, so the first retry waits 2 s and not 1 s.
        ++*fields_.interstitialRetry;
        // The retry is called by name, so the screen must offer a method under exactly this name.
        screen_->invoke("LoadInterstitial", retryDelay_s(*fields_.interstitialRetry));
      });
  ads().subscribe<AdEvent::InterstitialHidden>(
      owner_, [this, alive = alive_](std::string_view, const AdInfo&) {
        // Closing callbacks are optional and tested before the call. No new ad is loaded here
        // after a normal close.
        if (alive && closing_.interstitialHidden) closing_.interstitialHidden();
      });
  ads().subscribe<AdEvent::InterstitialDisplayFailed>(
      owner_, [this, alive = alive_](std::string_view, const ErrorInfo&) {
        if (!alive) return;
        // A display failure loads the next ad at once, without a delay or a change to the retry
        // count, and then tells the screen.
        loadInterstitial();
        if (closing_.interstitialDisplayFailed) closing_.interstitialDisplayFailed();
      });
  loadInterstitial();
}

void AdPlacements::setUpRewarded() {
  ads().subscribe<AdEvent::RewardedLoaded>(owner_,
                                           [this, alive = alive_](std::string_view, const AdInfo&) {
                                             if (alive) *fields_.rewardedRetry = 0;
                                           });
  ads().subscribe<AdEvent::RewardedLoadFailed>(
      owner_, [this, alive = alive_](std::string_view, const ErrorInfo&) {
        if (!alive) return;
        ++*fields_.rewardedRetry;
        screen_->invoke("LoadRewardedAd", retryDelay_s(*fields_.rewardedRetry));
      });
  ads().subscribe<AdEvent::RewardedHidden>(owner_,
                                           [this, alive = alive_](std::string_view, const AdInfo&) {
                                             if (alive && closing_.rewardedHidden)
                                               closing_.rewardedHidden();
                                           });
  ads().subscribe<AdEvent::RewardedDisplayFailed>(
      owner_, [this, alive = alive_](std::string_view, const ErrorInfo&) {
        // Unlike the interstitial, a rewarded ad that fails to display is just loaded again, and
        // no closing callback is called.
        if (alive) loadRewarded();
      });
  loadRewarded();
}

void AdPlacements::setUpMrec() {
  // The unit is created but not shown; that waits for showMrec().
  ads().createMRec(*fields_.mrecUnit, MRecPosition::Centered);
}

void AdPlacements::loadInterstitial() {
  ads().loadInterstitial(*fields_.interstitialUnit);
}
void AdPlacements::loadRewarded() {
  ads().loadRewardedAd(*fields_.rewardedUnit);
}
bool AdPlacements::interstitialReady() const {
  return ads().isInterstitialReady(*fields_.interstitialUnit);
}
bool AdPlacements::rewardedReady() const {
  return ads().isRewardedAdReady(*fields_.rewardedUnit);
}
void AdPlacements::showInterstitial() {
  ads().showInterstitial(*fields_.interstitialUnit);
}
void AdPlacements::showRewarded() {
  ads().showRewardedAd(*fields_.rewardedUnit);
}

// False means no ad was ready and pendingCode is unchanged, so the caller can go on at once. True
// means an ad was requested and code is stored in pendingCode.
bool AdPlacements::gate(int32_t& pendingCode, int32_t code) {
  if (!interstitialReady()) return false;
  showInterstitial();
  pendingCode = code;
  return true;
}

void AdPlacements::showMrec() {
  // The panel reference may be empty, in which case the ad alone is shown, but the mrecPanel
  // pointer itself must be set.
  if (SceneObject* panel = fields_.mrecPanel->get()) panel->setActive(true);
  ads().showMRec(*fields_.mrecUnit);
}

void AdPlacements::hideMrec() {
  if (SceneObject* panel = fields_.mrecPanel->get()) panel->setActive(false);
  ads().hideMRec(*fields_.mrecUnit);
}

void AdPlacements::hideBanner() {
  ads().hideBanner(*fields_.bannerUnit);
}

}  // namespace qv
