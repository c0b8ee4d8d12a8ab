/*
 * Builds the two preset configurations of the simulated ad network and checks a configuration's
 * numbers. The headless preset starts as the desktop one and overrides part of it, so a change to
 * desktop() can reach both. Checking runs from the network's latency through the interstitial cap
 * to each format in turn, and the first value that problemIn() rejects ends it.
 */
#include "platform/ads/ad_network_config.h"

#include <cmath>
#include <sstream>
#include <string_view>

namespace qv {

// Fields not named here keep the struct's defaults: the interstitial cap stays at 0 and 0, which
// is no cap, and banners get a displayFailureRate of 0.
AdNetworkConfig AdNetworkConfig::desktop(std::uint64_t seed) {
  AdNetworkConfig config;
  config.seed = seed;
  config.initLatency_s = 0.8;
  config[AdFormat::Interstitial] = {.fillRate = 0.9,
                                    .minLatency_s = 0.5,
                                    .maxLatency_s = 3.0,
                                    .displayFailureRate = 0.02,
                                    .closeDelay_s = 3.0,
                                    .revenue = 0.004};
  // The close control and the reward both come at 5 seconds, so a video closed by that control has
  // been up long enough to earn its reward.
  config[AdFormat::Rewarded] = {.fillRate = 0.8,
                                .minLatency_s = 1.0,
                                .maxLatency_s = 4.0,
                                .displayFailureRate = 0.02,
                                .closeDelay_s = 5.0,
                                .rewardAfter_s = 5.0,
                                .revenue = 0.012};
  config[AdFormat::Banner] = {.fillRate = 0.95,
                              .minLatency_s = 0.3,
                              .maxLatency_s = 1.5,
                              .refresh_s = 30.0,
                              .revenue = 0.0004};
  config[AdFormat::MRec] = {.fillRate = 0.9,
                            .minLatency_s = 0.5,
                            .maxLatency_s = 2.0,
                            .refresh_s = 30.0,
                            .revenue = 0.001};
  return config;
}

AdNetworkConfig AdNetworkConfig::headless() {
  // Close delays, reward time and revenue survive from the desktop preset, so once a fill rate is
  // raised an interstitial still has its 3 second close delay. The fixed seed is the same on each
  // call.
  AdNetworkConfig config = desktop(1);
  config.initLatency_s = 0.0;
  for (AdFormatConfig& format : config.formats) {
    format.fillRate = 0.0;
    format.minLatency_s = 0.0;
    format.maxLatency_s = 0.0;
    format.displayFailureRate = 0.0;
    format.refresh_s = 0.0;
  }
  return config;
}

namespace {

std::optional<std::string> problemIn(std::string_view format, std::string_view field, double value,
                                     double low, double high) {
  // The finite test matters when high is infinite: an infinite value would otherwise pass the
  // upper comparison. NaN is rejected too.
  if (std::isfinite(value) && value >= low && value <= high) return std::nullopt;
  std::ostringstream message;
  message << "ads: " << format << '.' << field << " is " << value << ", expected " << low;
  // An infinite bound is worded as open: an initLatency_s of -1 gives "ads: network.initLatency_s
  // is -1, expected 0 or more".
  if (std::isfinite(high)) {
    message << ".." << high;
  } else {
    message << " or more";
  }
  return message.str();
}

}  // namespace

std::optional<std::string> adNetworkConfigProblem(const AdNetworkConfig& config) {
  constexpr double kNoLimit = INFINITY;
  if (auto problem = problemIn("network", "initLatency_s", config.initLatency_s, 0, kNoLimit)) {
    return problem;
  }
  if (auto problem = problemIn("interstitialCap", "firstAfterLevels",
                               config.interstitialCap.firstAfterLevels, 0, kNoLimit)) {
    return problem;
  }
  if (auto problem = problemIn("interstitialCap", "minInterval_s",
                               config.interstitialCap.minInterval_s, 0, kNoLimit)) {
    return problem;
  }
  for (std::size_t i = 0; i < kAdFormatCount; ++i) {
    const AdFormatConfig& f = config.formats[i];
    const std::string_view name = kAdFormatNames[i];
    // The order counts: minLatency_s is checked before it serves as the lower bound of
    // maxLatency_s. With a minimum of 0.5, a maximum of 0.2 is reported as "expected 0.5 or more".
    const struct {
      std::string_view field;
      double value, low, high;
    } checks[] = {
        {"fillRate", f.fillRate, 0, 1},
        {"minLatency_s", f.minLatency_s, 0, kNoLimit},
        {"maxLatency_s", f.maxLatency_s, f.minLatency_s, kNoLimit},
        {"displayFailureRate", f.displayFailureRate, 0, 1},
        {"closeDelay_s", f.closeDelay_s, 0, kNoLimit},
        {"rewardAfter_s", f.rewardAfter_s, 0, kNoLimit},
        {"refresh_s", f.refresh_s, 0, kNoLimit},
        {"revenue", f.revenue, 0, kNoLimit},
    };
    for (const auto& check : checks) {
      if (auto problem = problemIn(name, check.field, check.value, check.low, check.high)) {
        return problem;
      }
    }
  }
  return std::nullopt;
}

}  // namespace qv
