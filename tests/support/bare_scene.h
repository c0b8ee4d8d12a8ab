#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/animation/controller_library.h"
#include "platform/core/scene.h"
#include "platform/engine/animator_component.h"
#include "platform/engine/register_platform.h"
#include "platform/engine/services.h"
#include "register_game.h"

namespace qv::test {

// A scene built by hand in a test, with the shipped animator controllers and no other service:
// for behaviours that need components and time but not the running game. A frame is the frame
// updates, the sequences whose time has come, then the end-of-frame destruction.
class BareScene : public ::testing::Test {
 protected:
  static constexpr float kDt_s = 1.0f / 60.0f;

  void SetUp() override {
    const char* root = std::getenv("QV_SOURCE_DIR");
    ASSERT_NE(root, nullptr) << "run through ctest, which sets QV_SOURCE_DIR";
    registerPlatformComponents();
    registerGameComponents();
    animators_ =
        std::make_unique<ControllerLibrary>(std::filesystem::path(root) / "assets" / "animators");
    services_.animators = animators_.get();
  }

  Scene& newScene(const std::string& name) {
    scene_ = std::make_unique<Scene>(name, clock_, &services_);
    return *scene_;
  }

  void frame() {
    clock_.time_s += kDt_s;
    clock_.deltaTime_s = kDt_s;
    scene_->scheduler().setNow(clock_.time_s);
    scene_->dispatch(Callback::Update);
    scene_->scheduler().resumeDue();
    scene_->flushDestroyed();
  }
  void seconds(double s) {
    const double until = clock_.time_s + s - 1e-9;
    while (clock_.time_s < until) frame();
  }

  static AnimatorComponent& animator(const SceneObject& o) {
    return *o.getComponent<AnimatorComponent>();
  }

  Clock clock_;
  Services services_;
  std::unique_ptr<ControllerLibrary> animators_;
  std::unique_ptr<Scene> scene_;
};

}  // namespace qv::test
