#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_event_hub.h"
#include "platform/ads/ad_types.h"

namespace qv {

// The ad mediation SDK as the screens see it.
//
// Threading and delivery: every call is made on the main thread, and no call runs a handler.
// Events are queued and delivered by pump(), which the frame loop calls once per frame; a handler
// may call back into the SDK (schedule a load, show an ad, end its owner's subscriptions), and
// what it starts is answered in a later pump.
//
// Subscriptions are process-wide and belong to an owner. A screen subscribes when it starts and
// calls unsubscribeAll() when it unloads; events still queued at that moment go to whoever is
// subscribed when they are delivered, never to the screen that left.
class AdMediation {
 public:
  virtual ~AdMediation() = default;

  // Returns a message for a missing or malformed key (without echoing it); the SDK then answers
  // every load with AdError::InvalidSdkKey.
  virtual std::optional<std::string> setSdkKey(std::string key) = 0;
  virtual void initialize() = 0;
  // One handler at a time: a later call replaces the earlier one.
  virtual void onInitialized(std::function<void()> handler) = 0;

  // Banners and medium rectangles load on creation; showing one before it has loaded puts up
  // its background until the ad arrives.
  virtual void createBanner(std::string_view adUnitId, BannerPosition position) = 0;
  virtual void setBannerBackgroundColor(std::string_view adUnitId, glm::vec4 color) = 0;
  virtual void showBanner(std::string_view adUnitId) = 0;
  virtual void hideBanner(std::string_view adUnitId) = 0;

  virtual void createMRec(std::string_view adUnitId, MRecPosition position) = 0;
  virtual void showMRec(std::string_view adUnitId) = 0;
  virtual void hideMRec(std::string_view adUnitId) = 0;

  // Full-screen formats: a load answers later with loaded or load failed, once per load; a load
  // asked for while one is in flight or an ad is ready is part of that one. Showing an ad that
  // is not ready does nothing; showing one uses it up, so the next show needs a new load.
  virtual void loadInterstitial(std::string_view adUnitId) = 0;
  virtual bool isInterstitialReady(std::string_view adUnitId) const = 0;
  virtual void showInterstitial(std::string_view adUnitId) = 0;

  virtual void loadRewardedAd(std::string_view adUnitId) = 0;
  virtual bool isRewardedAdReady(std::string_view adUnitId) const = 0;
  virtual void showRewardedAd(std::string_view adUnitId) = 0;

  // How many levels the player has ended in this install, won or lost: a publisher's frequency
  // cap may hold interstitials back until the first is over.
  virtual void setLevelsEnded(std::int32_t count) = 0;

  // Delivers the events due by now_s, in the order they became due.
  virtual void pump(double now_s) = 0;

  template <AdEvent E>
  Subscription subscribe(AdOwner owner, AdHandlerFor<E> handler) {
    return events_.add(owner, E, std::move(handler));
  }
  void unsubscribe(Subscription subscription) { events_.remove(subscription); }
  void unsubscribeAll(AdOwner owner) { events_.removeAll(owner); }

  const AdEventHub& events() const { return events_; }

 protected:
  AdEventHub& hub() { return events_; }

 private:
  AdEventHub events_;
};

}  // namespace qv
