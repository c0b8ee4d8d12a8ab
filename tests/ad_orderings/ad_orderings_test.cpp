#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "level/game_manager.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/core/component.h"
#include "platform/core/component_type.h"
#include "support/game_fixture.h"

namespace qv::test {
namespace {

// Every screen with its gated actions, and the one action that must still work once the network
// has done its worst: its press (or presses, an ad closing in between) leaves the screen, or
// for the play scene starts play.
struct Screen {
  const char* scene;
  const char* component;
  std::vector<const char*> gated;
  const char* primary;  // nullptr: the screen moves on by itself
  const char* next;     // the scene the primary action leads to; nullptr: play starts
};

const Screen kScreens[] = {
    {"Splash", "SplashScreen", {}, nullptr, "Mainmenu"},
    {"Mainmenu",
     "Mainmenu",
     {"Play", "Facebook", "Youtube", "Twitter", "Moregames", "Rateus", "RateusExit", "Yes"},
     "Play",
     "InAppurchase"},
    {"InAppurchase", "InAppurchase", {"Play", "UnLock", "WatchVideo"}, "Play", "LevelSelection"},
    {"LevelSelection", "LevelSelection", {"PlayLevel"}, "PlayLevel", "Loading"},
    {"MainScene",
     "GameManager",
     {"StartOk", "PauseManu", "Resume", "Nextlevel", "Home", "Restart", "Rateus", "WatchVideo",
      "Skiplevel"},
     "StartOk",
     nullptr},
};

constexpr AdFormat kFormats[] = {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::MRec,
                                 AdFormat::Banner};
constexpr ScriptState kStates[] = {ScriptState::Ready, ScriptState::NoFill,
                                   ScriptState::DisplayFail, ScriptState::Close};
constexpr int kSeeds = 24;
constexpr int kSteps = 40;

class AdOrderings : public GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  SimulatedAdNetwork& network() { return game_->adNetwork(); }
  bool onScreen() { return scene().name() == GetParam().scene; }

  void press(const char* handlerName) {
    const ComponentType* type = componentRegistry().find(GetParam().component);
    ASSERT_NE(type, nullptr);
    Component* screen = scene().find(*type);
    ASSERT_NE(screen, nullptr) << GetParam().component;
    const HandlerAccess* handler = type->fields().handler(handlerName);
    ASSERT_NE(handler, nullptr) << handlerName;
    handler->invoke(*screen, 0);  // PlayLevel 0; the others take nothing
  }

  void closeEverything() {
    for (const AdFormat format : kFormats) network().script(format, ScriptState::Close);
  }

  // Leaving the screen is acting too: a random press may have taken another of its ways out.
  bool acted() {
    if (!onScreen()) return true;
    return !GetParam().next && at<GameManager>("GameManager").timecheck;
  }

  // One run: presses, network states and frames in an order drawn from the seed.
  void shuffle(unsigned seed) {
    std::mt19937 random(seed);
    const Screen& s = GetParam();
    for (int step = 0; step < kSteps && onScreen(); ++step) {
      const unsigned pick = random() % 10;
      if (pick < 3 && !s.gated.empty()) {
        press(s.gated[random() % s.gated.size()]);
      } else if (pick < 7) {
        network().script(kFormats[random() % std::size(kFormats)],
                         kStates[random() % std::size(kStates)]);
      } else {
        run(static_cast<int>(random() % 20) + 1);
      }
      if (HasFatalFailure()) return;
    }
  }
};

TEST_P(AdOrderings, NoScreenIsStuckAndNoHandlerOutlivesItsScreen) {
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    startGame();
    if (std::string(GetParam().scene) != "Splash") load(GetParam().scene);
    shuffle(seed);
    if (HasFatalFailure()) return;

    // Late and repeated events: whatever is still on its way arrives, closes come twice, and a
    // screen already left must hear none of it.
    closeEverything();
    closeEverything();
    network().script(AdFormat::Interstitial, ScriptState::Ready);
    run(30);
    EXPECT_EQ(network().events().handlerFailures(), 0u) << network().events().lastHandlerFailure();

    // The screen, if still up, answers its action: at once, or when the ad it shows closes;
    // an ad that failed to show leaves the button ready for another press.
    for (int attempt = 0; attempt < 3 && onScreen() && !acted(); ++attempt) {
      closeEverything();
      run(2);
      if (GetParam().primary) press(GetParam().primary);
      for (int f = 0; f < 600 && onScreen() && !acted(); ++f) {
        if (const auto shown = network().showing())
          network().script(shown->format, ScriptState::Close);
        frame();
      }
    }
    EXPECT_TRUE(acted()) << GetParam().scene << " is stuck in " << scene().name();
    game_.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, AdOrderings, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace qv::test
