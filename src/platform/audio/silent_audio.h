#pragma once

#include "platform/audio/audio_device.h"

namespace qv {

// The headless backend: plays nothing and remembers what it was asked to play, so tests and the
// console can see that a click happened and how loud it would have been.
class SilentAudio final : public AudioDevice {
 public:
  ClipId synthesizeClick() override;
  void playOneShot(ClipId clip, glm::vec3 position, float volume) override;
  void setListenerVolume(float volume) override;
  float listenerVolume() const override { return listenerVolume_; }
  void setListenerPosition(glm::vec3 position) override { listenerPosition_ = position; }

  int oneShotsPlayed() const { return oneShotsPlayed_; }
  ClipId lastClip() const { return lastClip_; }
  // Source volume x distance gain x listener volume of the last one-shot, as a mixer would hear it.
  float lastGain() const { return lastGain_; }

 private:
  bool clickMade_ = false;
  float listenerVolume_ = 1.0f;
  glm::vec3 listenerPosition_{0.0f};
  int oneShotsPlayed_ = 0;
  ClipId lastClip_{};
  float lastGain_ = 0.0f;
};

}  // namespace qv
