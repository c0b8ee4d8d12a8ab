/*
 * Drives the game frame by frame and swaps scenes between frames. Each frame advances the clock,
 * runs hooks and component callbacks in a fixed order, and ends by applying a requested load.
 * Physics runs in fixed steps paid out of accrued scaled time, so a frame may hold none or
 * several.
 */
#include "platform/core/runtime.h"

#include <algorithm>

namespace qv {

Runtime::Runtime(SceneFactory factory, FrameHooks& hooks)
    : factory_(std::move(factory)), hooks_(hooks) {}

Runtime::~Runtime() {
  // Runs while the scene still exists; the hooks must therefore outlive the Runtime.
  if (scene_) hooks_.sceneUnloading(*scene_);
}

std::optional<std::string> Runtime::applyPendingLoad() {
  if (!pending_) return std::nullopt;
  const std::string name = std::move(*pending_);
  // Cleared before the factory runs, so a failed load is not retried every frame.
  pending_.reset();
  std::string error;
  std::unique_ptr<Scene> next = factory_(name, clock_, error);
  if (!next) return error.empty() ? "no scene named \"" + name + "\"" : error;
  if (scene_) {
    hooks_.sceneUnloading(*scene_);
    scene_.reset();
  }
  scene_ = std::move(next);
  scene_->scheduler().setNow(clock_.time_s);
  hooks_.sceneLoaded(*scene_);
  scene_->begin();
  return std::nullopt;
}

void Runtime::startScene() {
  if (scene_) scene_->runStarts();
}

std::optional<std::string> Runtime::frame(float dt_s) {
  frameTime_s_ = dt_s;
  const float frameDelta = dt_s * clock_.timeScale;
  clock_.time_s += frameDelta;
  clock_.realTime_s += dt_s;
  ++clock_.frameCount;
  Scene* s = scene_.get();
  if (s) s->scheduler().setNow(clock_.time_s);  // before input: its handlers may start timers
  hooks_.beginFrame();
  if (s) {
    startScene();
    hooks_.deliverInput(*s);
    // Time above the cap is dropped. With a 0.02 s step, 0.05 s owed runs two steps and carries
    // 0.01 s over.
    physicsDebt_s_ = std::min(physicsDebt_s_ + frameDelta, Clock::kMaxPhysicsPerFrame_s);
    // Inside a physics step, the frame's duration is the step's, as gameplay expects.
    clock_.deltaTime_s = Clock::kPhysicsStep_s;
    // A small tolerance so 50 frames of 0.02 s give exactly 50 steps despite float rounding.
    while (physicsDebt_s_ >= Clock::kPhysicsStep_s - 1e-6f) {
      physicsDebt_s_ -= Clock::kPhysicsStep_s;
      s->dispatch(Callback::PhysicsStep);
      hooks_.stepWorld(*s, Clock::kPhysicsStep_s);
    }
    clock_.deltaTime_s = frameDelta;
    s->dispatch(Callback::Update);
    hooks_.afterFrameUpdates(*s);
    s->scheduler().resumeDue();
    s->dispatch(Callback::AfterUpdate);
    hooks_.draw(*s);
    s->scheduler().resumeEndOfFrame();
    hooks_.endFrame(*s);
    // Destroyed objects stay until here, after the last callback and hook of the frame.
    s->flushDestroyed();
  }
  return applyPendingLoad();
}

}  // namespace qv
