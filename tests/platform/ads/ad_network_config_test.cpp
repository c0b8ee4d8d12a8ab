/*
 * Checks that adNetworkConfigProblem passes the ready-made configs and otherwise returns a message
 * naming the field, its value and the allowed range.
 */
#include "platform/ads/ad_network_config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace qv {
namespace {

TEST(AdNetworkConfig, ShippedConfigsAreInRange) {
  EXPECT_EQ(adNetworkConfigProblem(AdNetworkConfig::desktop(3)), std::nullopt);
  EXPECT_EQ(adNetworkConfigProblem(AdNetworkConfig::headless()), std::nullopt);
}

// Each row spoils one field of a fresh valid config, so the message can come from that field
// alone. The NaN row matters because every ordered comparison with NaN is false: a check written
// as below 0 or above 1 would let it through.
TEST(AdNetworkConfig, NamesTheFirstValueOutOfRange) {
  const struct {
    std::function<void(AdNetworkConfig&)> spoil;
    const char* expected;
  } cases[] = {
      {[](AdNetworkConfig& c) { c[AdFormat::Rewarded].fillRate = 1.5; },
       "ads: rewarded.fillRate is 1.5, expected 0..1"},
      {[](AdNetworkConfig& c) { c[AdFormat::Banner].maxLatency_s = 0.1; },
       "ads: banner.maxLatency_s is 0.1, expected 0.3 or more"},
      {[](AdNetworkConfig& c) { c[AdFormat::MRec].displayFailureRate = NAN; },
       "ads: mrec.displayFailureRate is nan, expected 0..1"},
      {[](AdNetworkConfig& c) { c.initLatency_s = -1; },
       "ads: network.initLatency_s is -1, expected 0 or more"},
  };
  for (const auto& c : cases) {
    AdNetworkConfig config = AdNetworkConfig::desktop(3);
    c.spoil(config);
    EXPECT_EQ(adNetworkConfigProblem(config), c.expected);
  }
}

}  // namespace
}  // namespace qv
