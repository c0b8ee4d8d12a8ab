/*
 * Plays the calls an app makes on the simulated ad network and checks the events that come back.
 * Time exists only as the number given to pump: shows and closes change state at once, while their
 * events wait for the next pump. The fixture sets up a network with certain outcomes and a log
 * subscribed to every event; a test that needs failures, delays or a cap calls build again with
 * its own config. Taking the log's lines empties it, so each expectation covers what was delivered
 * since the last take. The final part compares whole seeded sessions.
 */
#include "platform/ads/simulated_ad_network.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/ad_event_log.h"

namespace qv {
namespace {

using qv::testing::AdEventLog;
using qv::testing::kTestSdkKey;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr AdOwner kScreen{1};
constexpr double kLatency_s = 1.0;

// Every load fills after exactly one second and every show works, unless a test says otherwise.
AdNetworkConfig certainNetwork() {
  // Everything not set below, such as close delays, reward times and the initialisation latency,
  // keeps its desktop value; tests read those from here instead of repeating numbers.
  AdNetworkConfig config = AdNetworkConfig::desktop(7);
  for (AdFormatConfig& format : config.formats) {
    format.fillRate = 1.0;
    format.minLatency_s = kLatency_s;
    format.maxLatency_s = kLatency_s;
    format.displayFailureRate = 0.0;
    // With 0 a filled banner or medium rectangle is not loaded again, so creating one gives a
    // single load.
    format.refresh_s = 0.0;
  }
  return config;
}

class SimulatedAdNetworkTest : public ::testing::Test {
 protected:
  // Emplacing destroys the network from SetUp together with its subscriptions, so the key and the
  // log have to be set again each time.
  void build(const AdNetworkConfig& config) {
    ads_.emplace(config);
    ASSERT_FALSE(ads_->setSdkKey(kTestSdkKey).has_value());
    log_.subscribeAll(*ads_, kScreen);
  }
  void SetUp() override { build(certainNetwork()); }

  void pumpAt(double now_s) { ads_->pump(now_s); }

  std::optional<SimulatedAdNetwork> ads_;
  AdEventLog log_;
};

TEST_F(SimulatedAdNetworkTest, InterstitialLoadShowClickCloseInOrderAndOnlyFromPump) {
  ads_->loadInterstitial("int-1");
  pumpAt(0.5);
  EXPECT_THAT(log_.take(), IsEmpty()) << "answered before its latency";
  EXPECT_FALSE(ads_->isInterstitialReady("int-1"));

  pumpAt(1.0);
  EXPECT_THAT(log_.take(), ElementsAre("interstitial loaded int-1"));
  EXPECT_TRUE(ads_->isInterstitialReady("int-1"));

  ads_->showInterstitial("int-1");
  EXPECT_THAT(log_.take(), IsEmpty()) << "a show must not call handlers itself";
  const auto shown = ads_->showing();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->format, AdFormat::Interstitial);
  EXPECT_EQ(shown->adUnitId, "int-1");
  // A show takes no time argument, so it counts from the last pump, at 1.0.
  EXPECT_EQ(shown->since_s, 1.0);
  pumpAt(1.1);
  ads_->click(AdFormat::Interstitial, "int-1");
  pumpAt(1.2);
  ads_->closeShown();
  // The ad is off the screen as soon as it is closed; only the hidden event waits. The second
  // close finds nothing up and must not queue another one.
  EXPECT_FALSE(ads_->showing().has_value());
  ads_->closeShown();
  pumpAt(1.3);
  pumpAt(1.4);

  EXPECT_THAT(log_.take(), ElementsAre("interstitial displayed int-1", "interstitial clicked int-1",
                                       "interstitial hidden int-1"));
}

TEST_F(SimulatedAdNetworkTest, RewardedVideoEarnsItsRewardOnlyWhenWatchedLongEnough) {
  const double rewardAfter_s = certainNetwork()[AdFormat::Rewarded].rewardAfter_s;
  const struct {
    double watched_s;
    std::vector<std::string> onClose;
  } cases[] = {
      {rewardAfter_s, {"rewarded reward received rew", "rewarded hidden rew"}},
      {rewardAfter_s - 0.5, {"rewarded hidden rew"}},
  };
  // Both rounds use the same network, so time carries on: the first ad is ready at 1.0 and closed
  // at 1.0 plus the reward time, and the second load starts there.
  double now_s = 0.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.watched_s);
    ads_->loadRewardedAd("rew");
    now_s += kLatency_s;
    pumpAt(now_s);
    ads_->showRewardedAd("rew");
    pumpAt(now_s);
    EXPECT_THAT(log_.take(), ElementsAre("rewarded loaded rew", "rewarded displayed rew",
                                         "rewarded revenue paid rew"));
    now_s += c.watched_s;
    // The network has to learn the new time before the close, since closeShown is given none; the
    // pump after it delivers the events.
    pumpAt(now_s);
    ads_->closeShown();
    pumpAt(now_s);
    EXPECT_EQ(log_.take(), c.onClose);
  }
}

TEST_F(SimulatedAdNetworkTest, CloseControlAppearsAfterTheFormatsDelay) {
  const double delay_s = certainNetwork()[AdFormat::Interstitial].closeDelay_s;
  ads_->loadInterstitial("int-1");
  pumpAt(2.0);
  ads_->showInterstitial("int-1");
  // The delay runs from the show, counted at the pumped 2.0, and the limit itself already allows
  // closing. With nothing on screen the answer is false however late it is.
  EXPECT_FALSE(ads_->closable(2.0 + delay_s - 0.01));
  EXPECT_TRUE(ads_->closable(2.0 + delay_s));
  ads_->closeShown();
  EXPECT_FALSE(ads_->closable(100.0));
}

TEST_F(SimulatedAdNetworkTest, NoFillFailsOnceForEachLoadAndMergesLoadsInFlight) {
  AdNetworkConfig config = certainNetwork();
  config[AdFormat::Interstitial].fillRate = 0.0;
  build(config);

  ads_->loadInterstitial("int-1");
  ads_->loadInterstitial("int-1");  // already loading: the same load
  // 21 pumps over five seconds must yield one failure: a failed load is not retried by the
  // network, and both requests share its answer.
  for (double t = 0.0; t <= 5.0; t += 0.25) pumpAt(t);
  EXPECT_THAT(log_.take(), ElementsAre("interstitial load failed int-1 204"));

  ads_->loadInterstitial("int-1");
  for (double t = 5.0; t <= 10.0; t += 0.25) pumpAt(t);
  EXPECT_THAT(log_.take(), ElementsAre("interstitial load failed int-1 204"));
  EXPECT_FALSE(ads_->isInterstitialReady("int-1"));
  EXPECT_EQ(ads_->loadsRequested(AdFormat::Interstitial), 3);
}

TEST_F(SimulatedAdNetworkTest, ShowUsesUpTheReadyAdAndShowingUnreadyDoesNothing) {
  ads_->showInterstitial("int-1");
  ads_->loadInterstitial("int-1");
  ads_->showInterstitial("int-1");  // still loading
  pumpAt(1.0);
  // Neither early show is kept for later: only the load is answered, and the ad stays unshown.
  EXPECT_THAT(log_.take(), ElementsAre("interstitial loaded int-1"));

  ads_->loadInterstitial("int-1");  // already ready: nothing new
  ads_->showInterstitial("int-1");
  // The ad is used up at the show itself, before any event is delivered, so a second show cannot
  // take it again.
  EXPECT_FALSE(ads_->isInterstitialReady("int-1"));
  ads_->closeShown();
  ads_->showInterstitial("int-1");
  pumpAt(3.0);
  EXPECT_THAT(log_.take(),
              ElementsAre("interstitial displayed int-1", "interstitial hidden int-1"));
  EXPECT_FALSE(ads_->showing().has_value());

  ads_->loadInterstitial("int-1");
  pumpAt(4.0);
  EXPECT_TRUE(ads_->isInterstitialReady("int-1"));
}

TEST_F(SimulatedAdNetworkTest, DisplayFailureReportsInsteadOfDisplayingAndUsesUpTheAd) {
  AdNetworkConfig config = certainNetwork();
  config[AdFormat::Interstitial].displayFailureRate = 1.0;
  build(config);

  ads_->loadInterstitial("int-1");
  pumpAt(1.0);
  ads_->showInterstitial("int-1");
  // The failure is decided during the show: nothing goes on screen and the ad is gone, though the
  // event arrives only with the pump. The close finds no ad up and adds no hidden event.
  EXPECT_FALSE(ads_->showing().has_value());
  EXPECT_FALSE(ads_->isInterstitialReady("int-1"));
  ads_->closeShown();
  pumpAt(2.0);
  EXPECT_THAT(log_.take(),
              ElementsAre("interstitial loaded int-1", "interstitial display failed int-1 500"));
}

TEST_F(SimulatedAdNetworkTest, SecondFullScreenAdWhileOneIsUpFailsToDisplay) {
  ads_->loadInterstitial("int-1");
  ads_->loadRewardedAd("rew");
  pumpAt(1.0);
  log_.take();
  ads_->showInterstitial("int-1");
  // Being ready does not help the rewarded video: with the interstitial up it is refused with 409
  // and still loses its ad.
  ads_->showRewardedAd("rew");
  pumpAt(1.5);
  EXPECT_THAT(log_.take(),
              ElementsAre("interstitial displayed int-1", "rewarded display failed rew 409"));
  EXPECT_EQ(ads_->showing()->format, AdFormat::Interstitial);
  EXPECT_FALSE(ads_->isRewardedAdReady("rew"));
}

TEST_F(SimulatedAdNetworkTest, LoadFailedHandlerMayLoadAgainAndIsAnsweredInALaterPump) {
  AdNetworkConfig config = AdNetworkConfig::headless();
  build(config);
  int failures = 0;
  ads_->subscribe<AdEvent::InterstitialLoadFailed>(kScreen,
                                                   [&](std::string_view unit, const ErrorInfo&) {
                                                     ++failures;
                                                     // The new load starts during a delivery; its answer
                                                     // has to wait for the next pump, or failing loads
                                                     // would loop without end inside one pump.
                                                     ads_->loadInterstitial(unit);
                                                   });

  ads_->loadInterstitial("int-1");
  for (int frame = 1; frame <= 5; ++frame) {
    pumpAt(frame / 60.0);
    EXPECT_EQ(failures, frame) << "one answer per frame, no spinning inside a pump";
  }
  // The first load plus one from each of the five failures.
  EXPECT_EQ(ads_->loadsRequested(AdFormat::Interstitial), 6);
}

TEST_F(SimulatedAdNetworkTest, QueuedEventsReachOnlyTheScreenSubscribedWhenTheyAreDelivered) {
  constexpr AdOwner kNextScreen{2};
  AdEventLog next;
  ads_->loadInterstitial("int-1");
  ads_->loadRewardedAd("rew");
  // Both loads are in flight when their screen leaves; answers go to whoever is subscribed at
  // delivery, not to the screen that asked.
  ads_->unsubscribeAll(kScreen);
  EXPECT_EQ(ads_->events().handlerCount(AdEvent::InterstitialLoaded), 0u);
  next.subscribeAll(*ads_, kNextScreen);
  pumpAt(1.0);

  EXPECT_THAT(log_.take(), IsEmpty());
  EXPECT_THAT(next.take(), ElementsAre("interstitial loaded int-1", "rewarded loaded rew"));
}

TEST_F(SimulatedAdNetworkTest, ScriptedReadyAnswersASlowLoadInTheNextFrame) {
  AdNetworkConfig config = certainNetwork();
  // Left alone, this load would fail after ten seconds; the script overrules both the fill rate
  // and the remaining wait, but still answers only from a pump.
  config[AdFormat::Interstitial].fillRate = 0.0;
  config[AdFormat::Interstitial].minLatency_s = 10.0;
  config[AdFormat::Interstitial].maxLatency_s = 10.0;
  build(config);
  ads_->loadInterstitial("int-1");
  pumpAt(0.5);
  ads_->script(AdFormat::Interstitial, ScriptState::Ready);
  EXPECT_THAT(log_.take(), IsEmpty());
  pumpAt(0.52);
  EXPECT_THAT(log_.take(), ElementsAre("interstitial loaded int-1"));
  ads_->showInterstitial("int-1");
  ads_->loadInterstitial("int-1");
  pumpAt(0.54);
  EXPECT_THAT(log_.take(),
              ElementsAre("interstitial displayed int-1", "interstitial loaded int-1"));
}

// The publisher's cap: no interstitial before the first level is over, then none for two minutes
// after each one shown, whatever fills (a script's ready too); rewarded videos are never held.
TEST_F(SimulatedAdNetworkTest, FrequencyCapHoldsInterstitialsBackButNeverRewardedVideos) {
  AdNetworkConfig config = certainNetwork();
  config.interstitialCap = {1, 120.0};
  build(config);
  ads_->script(AdFormat::Interstitial, ScriptState::Ready);
  ads_->loadInterstitial("int-1");
  ads_->loadRewardedAd("rew");
  pumpAt(1.0);
  EXPECT_THAT(log_.take(),
              ElementsAre("interstitial load failed int-1 204", "rewarded loaded rew"));
  EXPECT_FALSE(ads_->isInterstitialReady("int-1"));
  EXPECT_TRUE(ads_->isRewardedAdReady("rew"));

  ads_->setLevelsEnded(1);
  ads_->loadInterstitial("int-1");
  ads_->loadInterstitial("int-2");
  pumpAt(10.0);
  log_.take();
  ASSERT_TRUE(ads_->isInterstitialReady("int-1"));
  ASSERT_TRUE(ads_->isInterstitialReady("int-2"));
  // Shown at the pumped 10.0, so the interval ends at 130.0: the load answered at 129.98 fails,
  // and at 130.0 the ad of int-2 is ready again without a new load, because the cap held it back
  // and did not discard it.
  ads_->showInterstitial("int-1");
  ads_->closeShown();
  // The other unit's ad, loaded before the show, waits out the interval as well.
  EXPECT_FALSE(ads_->isInterstitialReady("int-2"));
  ads_->showInterstitial("int-2");
  EXPECT_FALSE(ads_->showing());
  ads_->loadInterstitial("int-1");
  pumpAt(129.98);
  EXPECT_THAT(log_.take(), ElementsAre("interstitial displayed int-1", "interstitial hidden int-1",
                                       "interstitial load failed int-1 204"));
  ads_->showRewardedAd("rew");
  EXPECT_TRUE(ads_->showing());
  ads_->closeShown();

  pumpAt(130.0);
  EXPECT_TRUE(ads_->isInterstitialReady("int-2"));
  ads_->loadInterstitial("int-1");
  pumpAt(130.02);
  EXPECT_TRUE(ads_->isInterstitialReady("int-1"));
}

TEST_F(SimulatedAdNetworkTest, ACapOfNoLevelsAndNoIntervalHoldsNothingBack) {
  ads_->script(AdFormat::Interstitial, ScriptState::Ready);
  // Three shows one second apart, at 0.5, 1.5 and 2.5, with no level ended: a cap on either count
  // would hold one of them back.
  for (int show = 0; show < 3; ++show) {
    ads_->loadInterstitial("int-1");
    pumpAt(show + 0.5);
    ASSERT_TRUE(ads_->isInterstitialReady("int-1")) << show;
    ads_->showInterstitial("int-1");
    ads_->closeShown();
  }
}

TEST_F(SimulatedAdNetworkTest, BannerShowsItsBackgroundAtOnceAndPaysWhenItsAdIsSeen) {
  AdNetworkConfig config = certainNetwork();
  config[AdFormat::Banner].refresh_s = 30.0;
  build(config);
  const glm::vec4 color{0.1f, 0.2f, 0.3f, 1.0f};

  ads_->createBanner("ban", BannerPosition::TopCenter);
  ads_->setBannerBackgroundColor("ban", color);
  ads_->showBanner("ban");
  ASSERT_TRUE(ads_->bannerView("ban").has_value());
  EXPECT_TRUE(ads_->bannerVisible("ban"));
  EXPECT_FALSE(ads_->bannerView("ban")->filled);
  EXPECT_EQ(ads_->bannerView("ban")->background, color);

  pumpAt(1.0);
  EXPECT_THAT(log_.take(), ElementsAre("banner loaded ban", "banner revenue paid ban"));
  EXPECT_TRUE(ads_->bannerView("ban")->filled);

  ads_->hideBanner("ban");
  EXPECT_FALSE(ads_->bannerVisible("ban"));
  ads_->click(AdFormat::Banner, "ban");  // hidden: not clickable
  // The refresh is due at 31.0 and takes a second, so 31.99 is too early and 32.0 is right. The
  // latency counts from when the refresh was due, although the first pump after that comes at
  // 31.99.
  pumpAt(1.0 + 30.0 + kLatency_s - 0.01);
  EXPECT_THAT(log_.take(), IsEmpty());
  pumpAt(1.0 + 30.0 + kLatency_s);
  EXPECT_THAT(log_.take(), ElementsAre("banner loaded ban")) << "refreshed, but nobody saw it";
  // Showing the refreshed ad for the first time pays the revenue held back while it was hidden.
  ads_->showBanner("ban");
  ads_->click(AdFormat::Banner, "ban");
  pumpAt(33.0);
  EXPECT_THAT(log_.take(), ElementsAre("banner revenue paid ban", "banner clicked ban",
                                       "banner expanded ban", "banner collapsed ban"));
}

TEST_F(SimulatedAdNetworkTest, MRecLoadsOnCreationButStaysHiddenUntilShown) {
  // A show for a unit that does not exist is dropped, not remembered; otherwise the rectangle
  // would be visible on creation.
  ads_->showMRec("mrec");  // not created yet
  ads_->createMRec("mrec", MRecPosition::Centered);
  EXPECT_FALSE(ads_->mrecVisible("mrec"));
  pumpAt(1.0);
  EXPECT_THAT(log_.take(), ElementsAre("mrec loaded mrec"));
  ads_->showMRec("mrec");
  EXPECT_TRUE(ads_->mrecVisible("mrec"));
  // Being visible between two pumps is enough to earn the revenue, whose event arrives after the
  // hide.
  ads_->hideMRec("mrec");
  EXPECT_FALSE(ads_->mrecVisible("mrec"));
  pumpAt(2.0);
  EXPECT_THAT(log_.take(), ElementsAre("mrec revenue paid mrec"));
  EXPECT_EQ(ads_->loadsRequested(AdFormat::MRec), 1);
}

TEST_F(SimulatedAdNetworkTest, InitialisationIsReportedFromPumpAndNeedsAWellFormedKey) {
  int finished = 0;
  ads_->onInitialized([&] { ++finished; });
  ads_->initialize();
  EXPECT_EQ(finished, 0);
  pumpAt(certainNetwork().initLatency_s);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(ads_->initialized());
  ads_->initialize();  // every screen visit asks again
  pumpAt(certainNetwork().initLatency_s + 0.02);
  EXPECT_EQ(finished, 2);

  // The rejected key also ends the use of the accepted one: the next load fails with 401.
  const auto problem = ads_->setSdkKey("short");
  ASSERT_TRUE(problem.has_value());
  EXPECT_THAT(*problem, ::testing::Not(::testing::HasSubstr("short")));
  ads_->loadInterstitial("int-1");
  pumpAt(5.0);
  EXPECT_THAT(log_.take(), ElementsAre("interstitial load failed int-1 401"));
}

TEST_F(SimulatedAdNetworkTest, WithoutAKeyInitialisationNeverFinishes) {
  SimulatedAdNetwork keyless(certainNetwork());
  int finished = 0;
  keyless.onInitialized([&] { ++finished; });
  keyless.initialize();
  for (double t = 0.0; t < 10.0; t += 1.0) keyless.pump(t);
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(keyless.initialized());
}

// A fixed sequence of calls over two minutes of frames on a network that fails now and then.
std::vector<std::string> runSession(std::uint64_t seed) {
  AdNetworkConfig config = AdNetworkConfig::desktop(seed);
  config[AdFormat::Interstitial].displayFailureRate = 0.3;
  SimulatedAdNetwork ads(config);
  (void)ads.setSdkKey(kTestSdkKey);
  AdEventLog log;
  log.subscribeAll(ads, kScreen);
  std::vector<std::string> lines;
  ads.subscribe<AdEvent::InterstitialLoadFailed>(
      kScreen, [&](std::string_view unit, const ErrorInfo&) { ads.loadInterstitial(unit); });
  ads.subscribe<AdEvent::InterstitialDisplayFailed>(
      kScreen, [&](std::string_view unit, const ErrorInfo&) { ads.loadInterstitial(unit); });
  ads.subscribe<AdEvent::InterstitialHidden>(
      kScreen, [&](std::string_view unit, const AdInfo&) { ads.loadInterstitial(unit); });
  ads.createBanner("ban", BannerPosition::TopCenter);
  ads.showBanner("ban");
  ads.loadInterstitial("int-1");
  for (int frame = 0; frame < 120 * 60; ++frame) {
    const double now_s = frame / 60.0;
    ads.pump(now_s);
    // A show is tried every 300 frames, which is 5 s. The close below follows this frame's pump,
    // so its hidden event is logged under the next frame's number.
    if (frame % 300 == 0 && ads.isInterstitialReady("int-1")) ads.showInterstitial("int-1");
    if (ads.closable(now_s)) ads.closeShown();
    for (std::string& line : log.take()) {
      // The frame number makes the comparison cover the timing of each event as well as the order.
      lines.push_back(std::to_string(frame) + " " + line);
    }
  }
  return lines;
}

TEST(SimulatedAdNetworkSeed, SameSeedSameAnswersFrameForFrame) {
  const auto first = runSession(42);
  // Two empty sessions would be equal as well, so the session has to contain enough events; the
  // other seed shows that the seed is used at all.
  EXPECT_GT(first.size(), 20u);
  EXPECT_EQ(first, runSession(42));
  EXPECT_NE(first, runSession(43));
}

}  // namespace
}  // namespace qv
