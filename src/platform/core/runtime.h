#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/scene.h"

namespace qv {

// The engine services the frame loop drives around the component callbacks. Every hook has a
// do-nothing default, so the core runs alone in tests.
class FrameHooks {
 public:
  virtual ~FrameHooks() = default;
  virtual void beginFrame() {}               // input and ad events become handler calls
  virtual void stepWorld(Scene&, float) {}   // physics world step and its contact callbacks
  virtual void afterFrameUpdates(Scene&) {}  // navigation agents move to this frame's goals
  virtual void draw(Scene&) {}
  virtual void endFrame(Scene&) {}  // after end-of-frame sequences: the drawn frame is shown
  virtual void sceneUnloading(Scene&) {}
  virtual void sceneLoaded(Scene&) {}
};

// Builds a scene by name; returns nullptr and sets `error` ("file: /pointer: what") on failure.
using SceneFactory = std::function<std::unique_ptr<Scene>(const std::string& name,
                                                          const Clock& clock, std::string& error)>;

// One frame, in this order (the contract gameplay timing rests on):
//   1 input and ad events  2 physics steps (step callbacks, world step, contacts) as scaled time
//   accrues  3 frame updates, then navigation agents move  4 due sequences and timers
//   5 after-updates  6 draw, end-of-frame sequences (screenshots read the frame), frame shown
//   7 destroyed objects removed; a requested scene load replaces the scene.
class Runtime {
 public:
  Runtime(SceneFactory factory, FrameHooks& hooks);
  ~Runtime();

  Clock& clock() { return clock_; }
  Scene* scene() { return scene_.get(); }

  // Takes effect at the end of the frame (or after the console command that asked for it),
  // so code after the request in the same handler still runs.
  void requestLoad(std::string name) { pending_ = std::move(name); }
  bool loadPending() const { return pending_.has_value(); }
  // Replaces the scene if a load was requested. A scene that fails to load leaves the current
  // one in place; the error is returned.
  std::optional<std::string> applyPendingLoad();

  // Runs one frame of `dt_s` unscaled seconds; returns the error of a scene load it applied.
  std::optional<std::string> frame(float dt_s);
  // The unscaled `dt_s` of the frame running now (or last run), as its caller gave it.
  float frameTime_s() const { return frameTime_s_; }

 private:
  SceneFactory factory_;
  FrameHooks& hooks_;
  Clock clock_;
  float physicsDebt_s_ = 0.0f;
  float frameTime_s_ = 0.0f;
  std::unique_ptr<Scene> scene_;
  std::optional<std::string> pending_;
};

}  // namespace qv
