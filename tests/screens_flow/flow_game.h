#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game.h"
#include "platform/core/globals.h"
#include "platform/core/scene.h"
#include "screens/register_flow_screens.h"

namespace qv::test {

// A headless game over the shipped assets (or a copy of them) in a fresh data folder, stepped
// with a fixed frame time, as the console runs it. Globals start at 0, as in a new process.
class FlowGame : public ::testing::Test {
 protected:
  static constexpr float kDt_s = 1.0f / 60.0f;

  void SetUp() override {
    const char* root = std::getenv("QV_SOURCE_DIR");
    ASSERT_NE(root, nullptr) << "run through ctest, which sets QV_SOURCE_DIR";
    assets_ = std::filesystem::path(root) / "assets";
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-flow-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    data_ = pattern;
    globals().resetAll();
  }

  void TearDown() override {
    game_.reset();
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }

  // Starts the game at the splash, then goes to `scene` unless it is empty.
  void start(const std::string& scene = {}) {
    registerFlowScreens();
    GameOptions options;
    options.dataDir = data_ / "data";
    options.assetsDir = assets_;
    game_ = std::make_unique<Game>(options);
    const auto error = game_->start();
    ASSERT_FALSE(error) << *error;
    if (!scene.empty()) load(scene);
  }

  // Loads the scene and runs its first frame, in which its components start.
  void load(const std::string& scene) {
    game_->runtime().requestLoad(scene);
    const auto error = game_->runtime().applyPendingLoad();
    ASSERT_FALSE(error) << *error;
    frame();
  }

  // One frame; a scene load it applies must succeed.
  void frame() {
    const auto error = game_->runtime().frame(kDt_s);
    ASSERT_FALSE(error) << *error;
  }

  double now() { return game_->runtime().clock().time_s; }
  Scene& scene() { return *game_->runtime().scene(); }
  Services& services() { return game_->services(); }

  template <class T>
  T& at(const std::string& path) {
    SceneObject* o = scene().findObject(path);
    if (!o) throw std::runtime_error("no object at " + path);
    T* c = o->getComponent<T>();
    if (!c) throw std::runtime_error(path + " lacks the component");
    return *c;
  }

  std::filesystem::path assets_;
  std::filesystem::path data_;
  std::unique_ptr<Game> game_;
};

}  // namespace qv::test
