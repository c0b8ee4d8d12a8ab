/*
 * Counts heap allocations while a simulated screen keeps loading, showing and closing ads, and
 * requires none once the first frames are over. BusyScreen answers each event it hears with the
 * call that leads to the next one, so pumping is all the test has to do. Warm-up runs come first
 * because buffers may still grow there.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "platform/ads/ad_event_log.h"
#include "platform/ads/simulated_ad_network.h"
#include "support/allocation_counter.h"

namespace qv::steady_state_test {
namespace {

constexpr AdOwner kScreen{1};
constexpr double kFrame_s = 1.0 / 60.0;
constexpr const char* kUnit = "0123456789abcdef";  // too long for the short-string buffer

// A screen as the game writes one: it retries failed loads, reloads after a close and shows
// whatever becomes ready, which keeps the network busy every frame.
class BusyScreen {
 public:
  // The handlers keep this, so the screen must not be copied or moved and must outlive the last
  // pump.
  explicit BusyScreen(SimulatedAdNetwork& ads) : ads_(ads) {
    ads.subscribe<AdEvent::InterstitialLoadFailed>(
        kScreen, [this](std::string_view unit, const ErrorInfo&) { ads_.loadInterstitial(unit); });
    ads.subscribe<AdEvent::InterstitialLoaded>(
        kScreen, [this](std::string_view unit, const AdInfo&) { ads_.showInterstitial(unit); });
    ads.subscribe<AdEvent::InterstitialDisplayed>(
        kScreen, [this](std::string_view, const AdInfo&) { ads_.closeShown(); });
    ads.subscribe<AdEvent::InterstitialHidden>(
        kScreen, [this](std::string_view unit, const AdInfo&) { ads_.loadInterstitial(unit); });
    ads.subscribe<AdEvent::BannerLoaded>(
        kScreen, [this](std::string_view unit, const AdInfo&) { ads_.showBanner(unit); });
    ads.createBanner(kUnit, BannerPosition::TopCenter);
    ads.showBanner(kUnit);
    ads.loadInterstitial(kUnit);
  }

  // The counter starts inside the call, so setup is not counted; time carries on between calls.
  std::size_t allocationsOver(int frames) {
    const test::AllocationCounter counter;
    for (int i = 0; i < frames; ++i) ads_.pump(now_s_ += kFrame_s);
    return counter.count();
  }

 private:
  SimulatedAdNetwork& ads_;
  double now_s_ = 0.0;
};

TEST(AdsSteadyState, FramesOfFailingAndShowingAdsAllocateNothing) {
  AdNetworkConfig config = AdNetworkConfig::desktop(5);
  config[AdFormat::Banner].refresh_s = 0.5;
  config[AdFormat::Interstitial].displayFailureRate = 0.3;
  SimulatedAdNetwork ads(config);
  ASSERT_FALSE(ads.setSdkKey(testing::kTestSdkKey).has_value());
  BusyScreen screen(ads);
  // The result is dropped: these frames let buffers reach their final size.
  screen.allocationsOver(600);
  EXPECT_EQ(screen.allocationsOver(3600), 0u);

  // A changed script may take new paths, so ten frames settle it before the count resumes.
  ads.script(AdFormat::Interstitial, ScriptState::NoFill);
  screen.allocationsOver(10);
  EXPECT_EQ(screen.allocationsOver(600), 0u);
  ads.script(AdFormat::Interstitial, ScriptState::Ready);
  screen.allocationsOver(10);
  EXPECT_EQ(screen.allocationsOver(600), 0u);
}

}  // namespace
}  // namespace qv::steady_state_test
