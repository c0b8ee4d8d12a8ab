#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "game.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/audio/silent_audio.h"
#include "platform/core/globals.h"
#include "platform/core/scene.h"
#include "screens/register_menu_screens.h"

namespace qv {

// A headless game in a fresh data folder, stepped at 60 frames a second, the way the console
// drives it; each test starts with every game-wide global at 0.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerMenuScreens();
    globals().resetAll();
    data_ = std::filesystem::temp_directory_path() /
            ("qv_menu_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(data_);
    std::filesystem::create_directories(data_);
    GameOptions options;
    options.dataDir = data_;
    if (const char* source = std::getenv("QV_SOURCE_DIR")) options.assetsDir = std::filesystem::path(source) / "assets";
    game_ = std::make_unique<Game>(options);
    ASSERT_EQ(game_->start(), std::nullopt);
  }

  void TearDown() override {
    game_.reset();
    std::filesystem::remove_all(data_);
  }

  // Loads a scene as the console does, and reports a load that failed.
  std::optional<std::string> load(const std::string& name) {
    game_->runtime().requestLoad(name);
    return game_->runtime().applyPendingLoad();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_EQ(game_->runtime().frame(kFrame_s), std::nullopt);
  }
  void seconds(double s) { frames(static_cast<int>(s / kFrame_s + 0.5)); }

  template <class T>
  T& screen() {
    T* t = game_->runtime().scene()->find<T>();
    EXPECT_NE(t, nullptr);
    return *t;
  }

  SilentAudio& audio() { return static_cast<SilentAudio&>(*game_->services().audio); }
  SimulatedAdNetwork& ads() { return game_->adNetwork(); }

  static constexpr float kFrame_s = 1.0f / 60.0f;
  std::filesystem::path data_;
  std::unique_ptr<Game> game_;
};

inline bool activeSelf(const Ref<SceneObject>& o) { return o.get() && o->activeSelf(); }

}  // namespace qv
