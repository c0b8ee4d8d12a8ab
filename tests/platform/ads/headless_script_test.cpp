/*
 * Drives the headless ad network through short scripts of words and compares the events it
 * delivers with an expected list. Each table row becomes one test: run feeds its words to the
 * network, the log collects the lines, and ready then looks at what is left. Time moves only on
 * the word pump, so words between two pumps happen at the same moment. Two plain tests cover the
 * request counters and the lookup of format and state names.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/ads/ad_event_log.h"
#include "platform/ads/simulated_ad_network.h"

namespace qv {
namespace {

using qv::testing::AdEventLog;
using qv::testing::kTestSdkKey;

constexpr double kFrame_s = 1.0 / 60.0;

struct ScriptCase {
  const char* name;
  AdFormat format;
  // Words run in order: load, show, create (create and show a banner or medium rectangle),
  // pump (one frame), or a script state; "state@format" scripts another format.
  const char* steps;
  std::vector<std::string> events;
  // Whether the unit still holds an ad after the last step. A show uses a full-screen ad up, so
  // the rows that show one expect false.
  bool readyAfter;
};

// The format's value is the index into the name table, so AdFormat::Rewarded gives "rewarded-1".
std::string unitOf(AdFormat format) {
  return std::string(kAdFormatNames[static_cast<std::size_t>(format)]) + "-1";
}

class HeadlessScript : public ::testing::TestWithParam<ScriptCase> {
 protected:
  // ASSERT and FAIL return from the enclosing function, which therefore has to return void.
  void run(const ScriptCase& c) {
    ASSERT_FALSE(ads_.setSdkKey(kTestSdkKey).has_value());
    log_.subscribeAll(ads_, AdOwner{1});
    const std::string unit = unitOf(c.format);
    std::istringstream words(c.steps);
    for (std::string word; words >> word;) {
      AdFormat format = c.format;
      // "ready@rewarded" is cut at index 5 into the state "ready" and the format Rewarded. The
      // lookup is dereferenced directly, so the text after the sign has to be a known format name.
      if (const auto at = word.find('@'); at != std::string::npos) {
        format = *adFormatNamed(word.substr(at + 1));
        word.resize(at);
      }
      if (word == "load") {
        // Any format but Rewarded takes the interstitial call, so load and show belong in rows of
        // the two full-screen formats.
        format == AdFormat::Rewarded ? ads_.loadRewardedAd(unit) : ads_.loadInterstitial(unit);
      } else if (word == "show") {
        format == AdFormat::Rewarded ? ads_.showRewardedAd(unit) : ads_.showInterstitial(unit);
      } else if (word == "create" && format == AdFormat::Banner) {
        ads_.createBanner(unit, BannerPosition::TopCenter);
        ads_.showBanner(unit);
      } else if (word == "create") {
        ads_.createMRec(unit, MRecPosition::Centered);
        ads_.showMRec(unit);
      } else if (word == "pump") {
        // The clock steps before the pump, so the first pump happens at 1/60 s rather than at 0.
        now_s_ += kFrame_s;
        ads_.pump(now_s_);
      } else if (const auto state = scriptStateNamed(word)) {
        ads_.script(format, *state);
      } else {
        FAIL() << "unknown step " << word;
      }
    }
  }

  bool ready(AdFormat format) {
    const std::string unit = unitOf(format);
    switch (format) {
      case AdFormat::Interstitial:
        return ads_.isInterstitialReady(unit);
      case AdFormat::Rewarded:
        return ads_.isRewardedAdReady(unit);
      case AdFormat::Banner:
        // An empty optional counts as not ready and must be ruled out before filled is read.
        return ads_.bannerView(unit) && ads_.bannerView(unit)->filled;
      case AdFormat::MRec:
        return ads_.mrecView(unit) && ads_.mrecView(unit)->filled;
    }
    return false;
  }

  SimulatedAdNetwork ads_{AdNetworkConfig::headless()};
  AdEventLog log_;
  double now_s_ = 0.0;
};

TEST_P(HeadlessScript, AnswersAsScripted) {
  const ScriptCase& c = GetParam();
  run(c);
  EXPECT_EQ(log_.take(), c.events);
  EXPECT_EQ(ready(c.format), c.readyAfter);
}

// In the displayfail row, ready makes the first load succeed, and displayfail then turns the next
// show into an error 500 that uses the ad up. The second load still succeeds, because displayfail
// has not replaced ready, and its show is displayed, which leaves no ad. Lists are compared whole,
// so an extra event fails a row: the second pump after a load without fill must add nothing to the
// single 204.
const ScriptCase kCases[] = {
    {"UnscriptedLoadWaitsForTheNextFrame", AdFormat::Interstitial, "load", {}, false},
    {"UnscriptedLoadFindsNoFill",
     AdFormat::Interstitial,
     "load pump pump",
     {"interstitial load failed interstitial-1 204"},
     false},
    {"ReadyBeforeTheLoad",
     AdFormat::Interstitial,
     "ready load pump",
     {"interstitial loaded interstitial-1"},
     true},
    {"ReadyCompletesALoadInFlight",
     AdFormat::Rewarded,
     "load ready pump",
     {"rewarded loaded rewarded-1"},
     true},
    {"NoFillAfterReady",
     AdFormat::Interstitial,
     "ready nofill load pump",
     {"interstitial load failed interstitial-1 204"},
     false},
    {"NoFillTurnsALoadInFlight",
     AdFormat::Interstitial,
     "ready load nofill pump",
     {"interstitial load failed interstitial-1 204"},
     false},
    {"ReadyForAnotherFormatLeavesThisOneFailing",
     AdFormat::Interstitial,
     "ready@rewarded load pump",
     {"interstitial load failed interstitial-1 204"},
     false},
    {"DisplayFailHitsTheNextShowOnly",
     AdFormat::Interstitial,
     "ready load pump displayfail show pump load pump show pump",
     {"interstitial loaded interstitial-1", "interstitial display failed interstitial-1 500",
      "interstitial loaded interstitial-1", "interstitial displayed interstitial-1"},
     false},
    {"CloseHidesTheInterstitialOnScreen",
     AdFormat::Interstitial,
     "ready load pump show pump close pump",
     {"interstitial loaded interstitial-1", "interstitial displayed interstitial-1",
      "interstitial hidden interstitial-1"},
     false},
    {"CloseOfAnotherFormatLeavesTheAdUp",
     AdFormat::Interstitial,
     "ready load pump show pump close@rewarded pump",
     {"interstitial loaded interstitial-1", "interstitial displayed interstitial-1"},
     false},
    {"RewardedClosedAtOnceEarnsNoReward",
     AdFormat::Rewarded,
     "ready load pump show pump close pump",
     {"rewarded loaded rewarded-1", "rewarded displayed rewarded-1",
      "rewarded revenue paid rewarded-1", "rewarded hidden rewarded-1"},
     false},
    {"BannerWithoutReadyFailsOnceAndNeverRefreshes",
     AdFormat::Banner,
     "create pump pump pump pump",
     {"banner load failed banner-1 204"},
     false},
    {"BannerReady",
     AdFormat::Banner,
     "ready create pump",
     {"banner loaded banner-1", "banner revenue paid banner-1"},
     true},
    {"MRecReady",
     AdFormat::MRec,
     "ready create pump",
     {"mrec loaded mrec-1", "mrec revenue paid mrec-1"},
     true},
};

INSTANTIATE_TEST_SUITE_P(States, HeadlessScript, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScriptCase>& row) {
                           // GoogleTest builds the test's name from this, so each row needs a
                           // unique name of letters, digits and underscores only.
                           return std::string(row.param.name);
                         });

// The counters record requests, not answers: a, a and b make 3 interstitial loads, and creating
// the banner counts as its one load.
TEST(HeadlessLoadCounts, CountEveryRequestPerFormatUntilReset) {
  SimulatedAdNetwork ads(AdNetworkConfig::headless());
  (void)ads.setSdkKey(kTestSdkKey);
  ads.loadInterstitial("a");
  ads.loadInterstitial("a");  // merged into the load in flight, still a request
  ads.loadInterstitial("b");
  ads.createBanner("ban", BannerPosition::TopCenter);
  ads.pump(kFrame_s);
  EXPECT_EQ(ads.loadsRequested(AdFormat::Interstitial), 3);
  EXPECT_EQ(ads.loadsRequested(AdFormat::Banner), 1);
  EXPECT_EQ(ads.loadsRequested(AdFormat::Rewarded), 0);

  ads.resetLoadCounts();
  ads.loadInterstitial("a");
  EXPECT_EQ(ads.loadsRequested(AdFormat::Interstitial), 1);
  EXPECT_EQ(ads.loadsRequested(AdFormat::Banner), 0);
}

// Lookups are case-sensitive, and an unknown word gives nullopt instead of a default.
TEST(HeadlessNames, ConsoleWordsNameFormatsAndStates) {
  EXPECT_EQ(adFormatNamed("mrec"), AdFormat::MRec);
  EXPECT_EQ(adFormatNamed("MREC"), std::nullopt);
  EXPECT_EQ(scriptStateNamed("displayfail"), ScriptState::DisplayFail);
  EXPECT_EQ(scriptStateNamed("shown"), std::nullopt);
}

}  // namespace
}  // namespace qv
