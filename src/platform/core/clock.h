#pragma once

#include <cstdint>

namespace qv {

// Game time. Everything gameplay reads is scaled by timeScale; the physics step is fixed.
struct Clock {
  static constexpr float kPhysicsStep_s = 0.02f;
  // At most this much scaled time is simulated in physics per frame, so a long frame cannot
  // make the next one longer still.
  static constexpr float kMaxPhysicsPerFrame_s = 0.34f;

  double time_s = 0.0;  // scaled game time since the process started
  // Unscaled time since the process started: for screen cues that run on while play is paused.
  double realTime_s = 0.0;
  float deltaTime_s = 0.0f;  // this frame's scaled duration
  float timeScale = 1.0f;
  uint64_t frameCount = 0;
};

}  // namespace qv
