#pragma once

#include <optional>
#include <string>

#include "platform/ads/simulated_ad_network.h"
#include "platform/audio/silent_audio.h"
#include "screens/register_menu_screens.h"
#include "support/game_fixture.h"

namespace qv {

// The game with its menu screens, started in a fresh data folder and stepped at 60 frames a
// second, the way the console drives it.
class ScreenTest : public test::GameFixture {
 protected:
  void SetUp() override {
    registerMenuScreens();
    GameFixture::SetUp();
    if (HasFatalFailure()) return;
    startGame();
  }

  // Loads a scene as the console does, and reports a load that failed.
  std::optional<std::string> load(const std::string& name) { return tryLoad(name); }

  void frames(int n) { run(n); }
  void seconds(double s) { frames(static_cast<int>(s / kDt_s + 0.5)); }

  template <class T>
  T& screen() {
    T* t = game_->runtime().scene()->find<T>();
    EXPECT_NE(t, nullptr);
    return *t;
  }

  SilentAudio& audio() { return static_cast<SilentAudio&>(*game_->services().audio); }
  SimulatedAdNetwork& ads() { return game_->adNetwork(); }
};

inline bool activeSelf(const Ref<SceneObject>& o) {
  return o.get() && o->activeSelf();
}

}  // namespace qv
