#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/audio_device.h"

struct Mix_Chunk;

namespace qv {

// The real backend on SDL2_mixer. A machine without a sound card is not an error: the device
// reports once, with an "AUDIO:" warning, and then behaves as silent, handing out clips that play
// nothing.
class SdlMixerAudio final : public AudioDevice {
 public:
  SdlMixerAudio();
  ~SdlMixerAudio() override;
  SdlMixerAudio(const SdlMixerAudio&) = delete;
  SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

  bool isOpen() const { return open_; }

  ClipId synthesize(Sound sound) override;
  void playOneShot(ClipId clip, glm::vec3 position, float volume) override;
  void setListenerVolume(float volume) override;
  float listenerVolume() const override { return listenerVolume_; }
  void setListenerPosition(glm::vec3 position) override { listenerPosition_ = position; }
  void setMuted(bool muted) override;
  bool muted() const override { return muted_; }

 private:
  struct Clip {
    std::vector<std::int16_t> frames;  // interleaved, in the device's channel count
    Mix_Chunk* chunk = nullptr;
  };

  bool open_ = false;
  int sampleRate_hz_ = 0;
  int channels_ = 0;
  std::vector<Clip> clips_;  // ClipId n is clips_[n - 1]
  std::array<ClipId, kSoundCount> made_{};
  float listenerVolume_ = 1.0f;
  bool muted_ = false;
  glm::vec3 listenerPosition_{0.0f};
};

}  // namespace qv
