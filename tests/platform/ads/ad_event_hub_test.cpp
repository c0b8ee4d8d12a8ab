/*
 * Checks how the hub hands an event to its handlers, calling deliver directly with no ad network
 * involved. Handlers made by record append a name to calls_, so one list shows both who was called
 * and in what order. Owners group subscriptions, which lets a test end them together or singly,
 * even from inside a handler. Failures inside handlers are read back from the captured stderr text
 * and the hub's failure count.
 */
#include "platform/ads/ad_event_hub.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/component_type.h"
#include "platform/core/scene.h"

namespace qv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Only the id is given, so these owners have no component; the id 2 is what the failure report
// prints for kShop.
constexpr AdOwner kMenu{1};
constexpr AdOwner kShop{2};
const AdInfo kInfo{"unit", "Simulated", "", 0.0};

class AdEventHubTest : public ::testing::Test {
 protected:
  // The name is captured by value because the handler runs after record has returned. The result
  // may be dropped when a test does not end that subscription singly.
  Subscription record(AdOwner owner, AdEvent event, std::string name) {
    return hub_.add(owner, event, AdInfoHandler([this, name](std::string_view, const AdInfo&) {
                      calls_.push_back(name);
                    }));
  }

  AdEventHub hub_;
  std::vector<std::string> calls_;
};

TEST_F(AdEventHubTest, DeliversInSubscriptionOrderToTheSubscribersOfThatEventOnly) {
  record(kMenu, AdEvent::InterstitialHidden, "menu hidden");
  record(kMenu, AdEvent::InterstitialLoaded, "menu loaded");
  record(kShop, AdEvent::InterstitialHidden, "shop hidden");
  hub_.deliver(AdEvent::InterstitialHidden, "unit", kInfo);
  EXPECT_THAT(calls_, ElementsAre("menu hidden", "shop hidden"));
}

TEST_F(AdEventHubTest, EndingAnOwnerOrOneSubscriptionLeavesTheRest) {
  const Subscription shopLoaded = record(kShop, AdEvent::InterstitialLoaded, "shop loaded");
  record(kMenu, AdEvent::InterstitialLoaded, "menu loaded");
  record(kMenu, AdEvent::RewardedLoaded, "menu rewarded");
  record(kShop, AdEvent::RewardedLoaded, "shop rewarded");
  hub_.removeAll(kMenu);
  hub_.remove(shopLoaded);
  hub_.deliver(AdEvent::InterstitialLoaded, "unit", kInfo);
  hub_.deliver(AdEvent::RewardedLoaded, "unit", kInfo);
  EXPECT_THAT(calls_, ElementsAre("shop rewarded"));
  // Counting shows that both loaded handlers are really gone: the menu's through removeAll, the
  // shop's through its own subscription.
  EXPECT_EQ(hub_.handlerCount(AdEvent::InterstitialLoaded), 0u);
}

TEST_F(AdEventHubTest, HandlersMayChangeSubscriptionsWhileTheirEventIsDelivered) {
  // The hidden handler of a screen that leaves ends its own subscriptions and the next screen
  // subscribes at once; the leaving screen's later handlers must not run, and the newcomer
  // hears only the following events.
  hub_.add(kMenu, AdEvent::InterstitialHidden,
           AdInfoHandler([this](std::string_view, const AdInfo&) {
             calls_.push_back("menu leaves");
             // This ends the subscription of the very handler that is running, which still uses
             // its captured this on the next line, so the hub has to keep the callable alive until
             // it returns.
             hub_.removeAll(kMenu);
             record(kShop, AdEvent::InterstitialHidden, "shop hidden");
           }));
  record(kMenu, AdEvent::InterstitialHidden, "menu second handler");
  // The first delivery adds only "menu leaves"; the second finds the shop's handler alone and adds
  // "shop hidden".
  hub_.deliver(AdEvent::InterstitialHidden, "unit", kInfo);
  hub_.deliver(AdEvent::InterstitialHidden, "unit", kInfo);
  EXPECT_THAT(calls_, ElementsAre("menu leaves", "shop hidden"));
}

// A screen whose handlers throw; the report names it by class and object.
class MenuScreen : public Component {};

TEST_F(AdEventHubTest, AThrowingHandlerIsReportedByItsComponentAndTheOthersStillRun) {
  // A static initialiser runs once per process, so repeating the test does not register the class
  // twice.
  static const bool registered = [] {
    componentRegistry().add<MenuScreen>("MenuScreen");
    return true;
  }();
  ASSERT_TRUE(registered);
  const Clock clock;
  Scene scene("Mainmenu", clock, nullptr);
  Component& menu = scene.addComponent<MenuScreen>(scene.createObject("Canvas"));
  const AdOwner menuScreen{kMenu.id, &menu};

  hub_.add(menuScreen, AdEvent::BannerLoaded,
           AdInfoHandler([](std::string_view, const AdInfo&) -> void {
             throw std::runtime_error("banner panel missing");
           }));
  // An int is not derived from std::exception, so catching that type alone would let this one
  // escape deliver.
  hub_.add(kShop, AdEvent::BannerLoaded,
           AdInfoHandler([](std::string_view, const AdInfo&) -> void { throw 7; }));
  // Registered last, it runs only if both throws before it were contained.
  record(kShop, AdEvent::BannerLoaded, "shop banner");
  ::testing::internal::CaptureStderr();
  EXPECT_NO_THROW(hub_.deliver(AdEvent::BannerLoaded, "unit", kInfo));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(calls_, ElementsAre("shop banner"));
  EXPECT_THAT(log, HasSubstr("CALLBACK: MenuScreen on \"Canvas\" threw from the banner loaded "
                             "handler: banner panel missing; carried on"));
  // An owner with no component (a tool's subscription) is named by its id.
  EXPECT_THAT(log, HasSubstr("ad subscriber 2 threw from the banner loaded handler: an exception "
                             "that is not a std::exception"));
  EXPECT_EQ(hub_.handlerFailures(), 2u);
}

TEST_F(AdEventHubTest, DetailsReachTheHandlerOfTheirKind) {
  int code = 0;
  int amount = 0;
  hub_.add(kMenu, AdEvent::RewardedLoadFailed,
           AdErrorHandler([&](std::string_view, const ErrorInfo& error) { code = error.code; }));
  hub_.add(kMenu, AdEvent::RewardedReceivedReward,
           AdRewardHandler([&](std::string_view, const Reward& reward, const AdInfo&) {
             amount = reward.amount;
           }));
  hub_.deliver(AdEvent::RewardedLoadFailed, "unit", ErrorInfo{204, "no ad to show"});
  hub_.deliver(AdEvent::RewardedReceivedReward, "unit", Reward{"coins", 1500}, kInfo);
  EXPECT_EQ(code, 204);
  EXPECT_EQ(amount, 1500);
}

}  // namespace
}  // namespace qv
