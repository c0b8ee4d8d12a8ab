#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ads/ad_types.h"

namespace qv {

// How the simulated network answers one format.
struct AdFormatConfig {
  double fillRate = 1.0;      // share of loads that find an ad, 0..1
  double minLatency_s = 0.0;  // a load answers after a latency drawn from min..max
  double maxLatency_s = 0.0;
  double displayFailureRate = 0.0;  // share of full-screen shows that fail, 0..1
  double closeDelay_s = 0.0;        // the overlay's close control appears after this long
  double rewardAfter_s = 0.0;       // a rewarded video up this long has earned its reward
  double refresh_s = 0.0;           // banners and medium rectangles start a new load this long
                                    // after the last one answered; 0: never
  double revenue = 0.0;             // per impression, in US dollars
};

// The publisher's frequency cap on interstitials, as mediation networks let one be set: none is
// ready (a load answers no fill) until the player has ended `firstAfterLevels` levels in this
// install, nor for `minInterval_s` of the game's clock after one was shown. 0 and 0 set no cap;
// rewarded videos, which the player asks for, are never capped.
struct AdFrequencyCap {
  std::int32_t firstAfterLevels = 0;
  double minInterval_s = 0.0;
};

struct AdNetworkConfig {
  std::uint64_t seed = 1;
  double initLatency_s = 0.0;
  std::array<AdFormatConfig, kAdFormatCount> formats{};
  AdFrequencyCap interstitialCap;

  AdFormatConfig& operator[](AdFormat format) { return formats[static_cast<std::size_t>(format)]; }
  const AdFormatConfig& operator[](AdFormat format) const {
    return formats[static_cast<std::size_t>(format)];
  }

  // A phone on a fair connection: most loads fill within a few seconds, a few shows fail, and
  // the close control of a full-screen ad waits a few seconds.
  static AdNetworkConfig desktop(std::uint64_t seed);
  // The console's network: every load answers in the frame after its request and finds no ad,
  // like a phone without a connection, until a script says otherwise.
  static AdNetworkConfig headless();
};

// The first value out of range, as "ads: rewarded.fillRate is 1.5, expected 0..1".
std::optional<std::string> adNetworkConfigProblem(const AdNetworkConfig& config);

}  // namespace qv
