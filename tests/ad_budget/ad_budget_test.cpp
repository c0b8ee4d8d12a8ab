#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/vocabulary.h"
#include "level/game_manager.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/core/component_type.h"
#include "platform/store/progress_store.h"
#include "support/game_fixture.h"

namespace qv::test {
namespace {

// The interstitial frequency cap as a player meets it: the real game from the splash, on a
// network that has an ad ready for every request, with the cap the data folder's settings give.
class AdBudget : public GameFixture {
 protected:
  void startWithCap(int firstAfterLevels, int minIntervalSeconds) {
    std::filesystem::create_directories(data_ / "data");
    std::ofstream(data_ / "data" / "settings.json")
        << "{\"interstitialFirstAfterLevels\": " << firstAfterLevels
        << ", \"interstitialMinIntervalSeconds\": " << minIntervalSeconds << "}";
    startGame();
    network().script(AdFormat::Interstitial, ScriptState::Ready);
    network().script(AdFormat::Rewarded, ScriptState::Ready);
  }

  SimulatedAdNetwork& network() { return game_->adNetwork(); }

  void call(const char* component, const char* handler, int arg = 0) {
    const ComponentType* type = componentRegistry().find(component);
    ASSERT_NE(type, nullptr) << component;
    Component* screen = scene().find(*type);
    ASSERT_NE(screen, nullptr) << component << " in " << scene().name();
    const HandlerAccess* access = type->fields().handler(handler);
    ASSERT_NE(access, nullptr) << handler;
    access->invoke(*screen, arg);
  }

  // Frames as the player sees them: each full-screen ad that comes up is counted and closed
  // a second later.
  void play(double seconds) {
    const double until = now() + seconds;
    while (now() < until - 1e-9) {
      frame();
      if (HasFatalFailure()) return;
      const auto shown = network().showing();
      if (!shown) continue;
      if (shown->since_s != lastShown_s_) {
        lastShown_s_ = shown->since_s;
        ++(shown->format == AdFormat::Interstitial ? interstitials_ : rewarded_);
      }
      if (now() - shown->since_s >= 1.0) network().closeShown();
    }
  }

  // Plays on until the next scene named `name` has loaded (an ad may come first).
  void playInto(std::string_view name) {
    const uint64_t before = services().sceneSerial;
    for (int i = 0; i < 300 && (services().sceneSerial == before || scene().name() != name); ++i) {
      play(0.1);
      if (HasFatalFailure()) return;
    }
    ASSERT_EQ(scene().name(), name);
  }

  bool playing() {
    return scene().name() == scenes::kMainScene && scene().find<GameManager>()->timecheck;
  }

  // Splash, menu, the shop (a video for coins, then the unlock step on an owned animal), level
  // selection and level 0's task: every gated step a fresh install passes before it plays.
  void walkToFirstPlay() {
    playInto(scenes::kMainmenu);
    play(2.1);
    call("Mainmenu", "Play");
    playInto(scenes::kInAppurchase);
    call("InAppurchase", "UnLock");
    play(1.5);
    call("InAppurchase", "WatchVideo");
    play(2.5);
    call("InAppurchase", "Play");
    playInto(scenes::kLevelSelection);
    call("LevelSelection", "PlayLevel", 0);
    playInto(scenes::kMainScene);
    play(2.1);
    call("GameManager", "StartOk");
    play(1.5);
  }

  double lastShown_s_ = -1.0;
  int interstitials_ = 0;
  int rewarded_ = 0;
};

TEST_F(AdBudget, AFreshInstallPlaysItsFirstLevelBeforeAnyInterstitial) {
  startWithCap(1, 120);
  walkToFirstPlay();
  EXPECT_TRUE(playing());
  EXPECT_EQ(interstitials_, 0);
  EXPECT_EQ(rewarded_, 1) << "the video the player asked for is never held back";
}

TEST_F(AdBudget, NoLevelsAndNoIntervalSwitchTheCapOff) {
  startWithCap(0, 0);
  walkToFirstPlay();
  EXPECT_TRUE(playing());
  EXPECT_GE(interstitials_, 5);
}

TEST_F(AdBudget, TenMinutesOfPlayWithALevelEndedEveryHalfMinuteShowAtMostFive) {
  startWithCap(1, 120);
  services().store->setInt(keys::kLevel, 0);
  load(std::string(scenes::kMainScene));
  int ended = 0;
  double lastEnd_s = now();
  while (now() < 600.0) {
    play(2.1);
    call("GameManager", "StartOk");
    play(lastEnd_s + 30.0 - now());
    ASSERT_TRUE(playing()) << "at " << now() << " s";
    scene().find<GameManager>()->fail = true;
    lastEnd_s = now();
    ++ended;
    play(1.2);
    call("GameManager", "Restart");
    playInto(scenes::kMainScene);
  }
  EXPECT_GE(ended, 19);
  EXPECT_EQ(services().store->getInt(keys::kLevelsEnded), ended);
  EXPECT_GE(interstitials_, 1);
  EXPECT_LE(interstitials_, 5);
}

}  // namespace
}  // namespace qv::test
