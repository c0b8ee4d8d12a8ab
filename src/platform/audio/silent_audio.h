#pragma once

#include <array>

#include "platform/audio/audio_device.h"

namespace qv {

// The headless backend: plays nothing and remembers what it was asked to play, so tests and the
// console can see that a click happened and how loud it would have been.
class SilentAudio final : public AudioDevice {
 public:
  ClipId synthesize(Sound sound) override;
  void playOneShot(ClipId clip, glm::vec3 position, float volume) override;
  void setListenerVolume(float volume) override;
  float listenerVolume() const override { return listenerVolume_; }
  void setListenerPosition(glm::vec3 position) override { listenerPosition_ = position; }
  void setMuted(bool muted) override { muted_ = muted; }
  bool muted() const override { return muted_; }

  int oneShotsPlayed() const { return oneShotsPlayed_; }
  ClipId lastClip() const { return lastClip_; }
  // Source volume x distance gain x listener volume of the last one-shot, as a mixer would hear
  // it (0 while muted).
  float lastGain() const { return lastGain_; }

 private:
  std::array<bool, kSoundCount> made_{};
  bool muted_ = false;
  float listenerVolume_ = 1.0f;
  glm::vec3 listenerPosition_{0.0f};
  int oneShotsPlayed_ = 0;
  ClipId lastClip_{};
  float lastGain_ = 0.0f;
};

}  // namespace qv
