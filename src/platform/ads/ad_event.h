/*
 * Ties each ad event to its format, kind and trace name in one compile-time table, and derives the
 * handler signature from the kind. Looking up an event's properties indexes the table by the
 * event's numeric value, while eventFor searches it the other way, from format and kind back to
 * the event. A compile-time check keeps the rows in enum order, which the indexing depends on.
 * AdHandlerFor goes through the same table, so changing a row's kind can also change the arguments
 * its subscribers must accept.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/ads/ad_types.h"

namespace qv {

// What happened to an ad, independent of its format.
enum class AdEventKind : std::uint8_t {
  Loaded,
  LoadFailed,
  Displayed,
  Clicked,
  RevenuePaid,
  Hidden,
  DisplayFailed,
  RewardReceived,
  Expanded,
  Collapsed,
};

// Every event a screen can subscribe to, grouped by format in the order the screens subscribe.
enum class AdEvent : std::uint8_t {
  // The numeric values are row positions in kAdEvents, so an event added or moved here needs its
  // row added or moved to the same place there.
  InterstitialLoaded,
  InterstitialLoadFailed,
  InterstitialDisplayed,
  InterstitialClicked,
  InterstitialHidden,
  InterstitialDisplayFailed,

  RewardedLoaded,
  RewardedLoadFailed,
  RewardedDisplayed,
  RewardedClicked,
  RewardedRevenuePaid,
  RewardedHidden,
  RewardedDisplayFailed,
  RewardedReceivedReward,

  BannerLoaded,
  BannerLoadFailed,
  BannerClicked,
  BannerRevenuePaid,
  BannerExpanded,
  BannerCollapsed,

  MRecLoaded,
  MRecLoadFailed,
  MRecClicked,
  MRecRevenuePaid,
  MRecExpanded,
  MRecCollapsed,
};

struct AdEventRow {
  AdEvent event;
  AdFormat format;
  AdEventKind kind;
  std::string_view name;  // for traces: "interstitial load failed"
};

// Indexed by AdEvent; a format has only the events listed for it here.
inline constexpr std::array kAdEvents = {
    AdEventRow{AdEvent::InterstitialLoaded, AdFormat::Interstitial, AdEventKind::Loaded,
               "interstitial loaded"},
    AdEventRow{AdEvent::InterstitialLoadFailed, AdFormat::Interstitial, AdEventKind::LoadFailed,
               "interstitial load failed"},
    AdEventRow{AdEvent::InterstitialDisplayed, AdFormat::Interstitial, AdEventKind::Displayed,
               "interstitial displayed"},
    AdEventRow{AdEvent::InterstitialClicked, AdFormat::Interstitial, AdEventKind::Clicked,
               "interstitial clicked"},
    AdEventRow{AdEvent::InterstitialHidden, AdFormat::Interstitial, AdEventKind::Hidden,
               "interstitial hidden"},
    AdEventRow{AdEvent::InterstitialDisplayFailed, AdFormat::Interstitial,
               AdEventKind::DisplayFailed, "interstitial display failed"},

    AdEventRow{AdEvent::RewardedLoaded, AdFormat::Rewarded, AdEventKind::Loaded, "rewarded loaded"},
    AdEventRow{AdEvent::RewardedLoadFailed, AdFormat::Rewarded, AdEventKind::LoadFailed,
               "rewarded load failed"},
    AdEventRow{AdEvent::RewardedDisplayed, AdFormat::Rewarded, AdEventKind::Displayed,
               "rewarded displayed"},
    AdEventRow{AdEvent::RewardedClicked, AdFormat::Rewarded, AdEventKind::Clicked,
               "rewarded clicked"},
    AdEventRow{AdEvent::RewardedRevenuePaid, AdFormat::Rewarded, AdEventKind::RevenuePaid,
               "rewarded revenue paid"},
    AdEventRow{AdEvent::RewardedHidden, AdFormat::Rewarded, AdEventKind::Hidden, "rewarded hidden"},
    AdEventRow{AdEvent::RewardedDisplayFailed, AdFormat::Rewarded, AdEventKind::DisplayFailed,
               "rewarded display failed"},
    AdEventRow{AdEvent::RewardedReceivedReward, AdFormat::Rewarded, AdEventKind::RewardReceived,
               "rewarded reward received"},

    AdEventRow{AdEvent::BannerLoaded, AdFormat::Banner, AdEventKind::Loaded, "banner loaded"},
    AdEventRow{AdEvent::BannerLoadFailed, AdFormat::Banner, AdEventKind::LoadFailed,
               "banner load failed"},
    AdEventRow{AdEvent::BannerClicked, AdFormat::Banner, AdEventKind::Clicked, "banner clicked"},
    AdEventRow{AdEvent::BannerRevenuePaid, AdFormat::Banner, AdEventKind::RevenuePaid,
               "banner revenue paid"},
    AdEventRow{AdEvent::BannerExpanded, AdFormat::Banner, AdEventKind::Expanded, "banner expanded"},
    AdEventRow{AdEvent::BannerCollapsed, AdFormat::Banner, AdEventKind::Collapsed,
               "banner collapsed"},

    AdEventRow{AdEvent::MRecLoaded, AdFormat::MRec, AdEventKind::Loaded, "mrec loaded"},
    AdEventRow{AdEvent::MRecLoadFailed, AdFormat::MRec, AdEventKind::LoadFailed,
               "mrec load failed"},
    AdEventRow{AdEvent::MRecClicked, AdFormat::MRec, AdEventKind::Clicked, "mrec clicked"},
    AdEventRow{AdEvent::MRecRevenuePaid, AdFormat::MRec, AdEventKind::RevenuePaid,
               "mrec revenue paid"},
    AdEventRow{AdEvent::MRecExpanded, AdFormat::MRec, AdEventKind::Expanded, "mrec expanded"},
    AdEventRow{AdEvent::MRecCollapsed, AdFormat::MRec, AdEventKind::Collapsed, "mrec collapsed"},
};
// Counts the table's rows, not the enumerators, so the order check below covers exactly the events
// that have a row.
inline constexpr std::size_t kAdEventCount = kAdEvents.size();

// Direct index without a range check, so the argument must be a listed event. RewardedHidden has
// value 11, after six interstitial and five rewarded events, and row 11 gives Rewarded.
constexpr AdFormat formatOf(AdEvent event) {
  return kAdEvents[static_cast<std::size_t>(event)].format;
}
constexpr AdEventKind kindOf(AdEvent event) {
  return kAdEvents[static_cast<std::size_t>(event)].kind;
}
// The view refers to a string literal in the table, so it stays valid for the whole run and may be
// kept.
constexpr std::string_view nameOf(AdEvent event) {
  return kAdEvents[static_cast<std::size_t>(event)].name;
}

// The event a format raises for a kind, or none where the format has no such event
// (an interstitial pays no revenue event, a banner has no hidden event).
constexpr std::optional<AdEvent> eventFor(AdFormat format, AdEventKind kind) {
  // Each format and kind pair occurs in one row at most, so the first match is the only one.
  // Banner with Clicked stops at row 16 and returns BannerClicked.
  for (const AdEventRow& row : kAdEvents) {
    if (row.format == format && row.kind == kind) return row.event;
  }
  // Banner with Hidden passes all 26 rows and ends here, so callers must test the result before
  // using it.
  return std::nullopt;
}

// Compares each row's event with its position while compiling. Swapping two rows stops the build
// instead of making the look-ups return another event's data.
static_assert([] {
  for (std::size_t i = 0; i < kAdEventCount; ++i) {
    if (static_cast<std::size_t>(kAdEvents[i].event) != i) return false;
  }
  return true;
}());

// Handlers receive the unit the event is about and its details. The unit id and the details
// are valid for the duration of the call only.
using AdInfoHandler = std::function<void(std::string_view adUnitId, const AdInfo&)>;
using AdErrorHandler = std::function<void(std::string_view adUnitId, const ErrorInfo&)>;
using AdRewardHandler =
    std::function<void(std::string_view adUnitId, const Reward&, const AdInfo&)>;

// The default for every kind without a specialization below, such as Loaded, Clicked or Hidden. A
// new kind gets the AdInfo signature too unless it is given its own specialization.
template <AdEventKind K>
struct AdHandlerOf {
  using type = AdInfoHandler;
};
// Both failure kinds deliver an ErrorInfo in place of the AdInfo.
template <>
struct AdHandlerOf<AdEventKind::LoadFailed> {
  using type = AdErrorHandler;
};
template <>
struct AdHandlerOf<AdEventKind::DisplayFailed> {
  using type = AdErrorHandler;
};
// The reward comes in addition to the AdInfo, so this handler takes three arguments.
template <>
struct AdHandlerOf<AdEventKind::RewardReceived> {
  using type = AdRewardHandler;
};

// Resolved at compile time, so E must be a constant. RewardedReceivedReward has the kind
// RewardReceived and therefore yields AdRewardHandler, while BannerLoaded yields AdInfoHandler.
template <AdEvent E>
using AdHandlerFor = typename AdHandlerOf<kindOf(E)>::type;

// A default-constructed value still names InterstitialLoaded, so only the id tells whether there
// is a subscription.
struct Subscription {
  std::uint32_t id = 0;  // 0 is no subscription
  AdEvent event = AdEvent::InterstitialLoaded;
};

}  // namespace qv
