#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/core/scene.h"
#include "run/game.h"

namespace qv::test {

// The real headless game in a fresh data folder, stepped with a fixed frame time as the console
// runs it. Globals start at 0, as in a new process. The game reads the shipped assets until a
// test asks for a private copy to change scenes in.
class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kDt_s = 1.0f / 60.0f;

  void SetUp() override;
  void TearDown() override;

  // Switches to a copy of the shipped assets in the data folder, made on first call.
  void copyAssets();
  std::filesystem::path scenePath(const std::string& scene) const;
  // Writes `text` as the scene `scene` in the copy of the assets.
  void writeScene(const std::string& scene, const std::string& text);

  // Makes the game over the current assets, unstarted: no scene is loaded yet.
  void makeGame();
  // Makes the game over the current assets and starts it; scenes and screens it needs must be
  // registered before.
  void startGame();

  // Applies a load of `scene` and reports a failure, without running a frame.
  std::optional<std::string> tryLoad(const std::string& scene);
  // Loads the scene and runs its first frame, in which its components start.
  void load(const std::string& scene);
  // One frame; a scene load it applies must succeed.
  void frame();
  void run(int frames, float dt_s = kDt_s);
  // Frames until the game clock has moved on by `seconds`.
  void advance(double seconds);

  double now();
  Scene& scene();
  Services& services();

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

 private:
  bool copied_ = false;
};

}  // namespace qv::test
