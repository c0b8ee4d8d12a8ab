#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/animation/animator_component.h"
#include "platform/core/scene.h"
#include "support/game_fixture.h"

namespace qv::test {

// A scene built by hand in a test and run by the real game: its frame loop with every service
// hook (input, physics steps and contacts, navigation, timed sequences, after-updates, drawing,
// end of frame and removal), over the shipped assets. Build the scene with `newScene` and
// `scene_`, then `beginScene` hands it to the frame loop, which begins it as a scene load does.
class BareScene : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    makeGame();
    game_->provideScenes([this](const std::string& name) -> std::unique_ptr<Scene> {
      return name == built_ ? std::move(held_) : nullptr;
    });
  }

  Scene& newScene(const std::string& name) {
    built_ = name;
    held_ = std::make_unique<Scene>(name, game_->runtime().clock(), &game_->services());
    scene_ = held_.get();
    return *scene_;
  }
  void beginScene() {
    const auto error = tryLoad(built_);
    ASSERT_FALSE(error) << *error;
  }

  void seconds(double s) { advance(s); }

  static AnimatorComponent& animator(const SceneObject& o) {
    return *o.getComponent<AnimatorComponent>();
  }

  Scene* scene_ = nullptr;

 private:
  std::string built_;
  std::unique_ptr<Scene> held_;
};

}  // namespace qv::test
