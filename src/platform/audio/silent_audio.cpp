/*
 * Records one-shots instead of playing them, using the same clamp and falloff as the mixer
 * backend.
 */
#include "platform/audio/silent_audio.h"

#include "platform/audio/attenuation.h"

namespace qv {
// Clip n + 1 is Sound n.
ClipId SilentAudio::synthesize(Sound sound) {
  const auto index = static_cast<std::size_t>(sound);
  made_[index] = true;
  return ClipId{static_cast<std::uint32_t>(index + 1)};
}

void SilentAudio::playOneShot(ClipId clip, glm::vec3 position, float volume) {
  // A clip counts only after synthesize() has marked its sound; the range tests come first so that
  // value - 1 stays inside made_.
  if (!clip.valid() || clip.value > kSoundCount || !made_[clip.value - 1]) return;
  ++oneShotsPlayed_;
  lastClip_ = clip;
  // Volume 0.5 at distance 10 with listener volume 0.8 gives 0.5 * 0.5 * 0.8 = 0.2.
  lastGain_ =
      muted_ ? 0.0f
             : clampVolume(volume) * distanceGain(listenerPosition_, position) * listenerVolume_;
}

void SilentAudio::setListenerVolume(float volume) {
  listenerVolume_ = clampVolume(volume);
}

}  // namespace qv
