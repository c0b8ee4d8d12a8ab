#pragma once

#include "platform/core/runtime.h"

namespace qv {

struct Services;

// The services' turns in every frame, in the places the frame order gives them: input is reset,
// ad events are delivered, pointers reach the scene's controls, the physics world steps, the
// navigation agents move, and the scene's physics, navigation, UI and ad subscriptions follow
// each load and unload. A service left out of `services` is skipped.
//
// It is the whole frame of a test or a benchmark. The game derives from it for what only a
// running app has (devices, scripted input, a full-screen ad's modality, drawing), hooking in
// through the two input points below and calling the base where it overrides the rest.
class EngineFrame : public FrameHooks {
 public:
  explicit EngineFrame(Services& services) : services_(services) {}

  void beginFrame() override;
  void deliverInput(Scene& scene) override;
  void stepWorld(Scene& scene, float dt_s) override;
  void afterFrameUpdates(Scene& scene) override;
  void sceneUnloading(Scene& scene) override;
  void sceneLoaded(Scene& scene) override;

 protected:
  // This frame's input from the devices, after the input state is reset and before ad events.
  virtual void readInput() {}
  // After the frame's ad events: what an ad on screen does to the input.
  virtual void adEventsDelivered() {}

  Services& services_;
};

}  // namespace qv
