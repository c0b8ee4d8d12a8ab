#include "platform/audio/silent_audio.h"

#include "platform/audio/attenuation.h"

namespace qv {
namespace {

constexpr ClipId kClick{1};

}  // namespace

ClipId SilentAudio::synthesizeClick() {
  clickMade_ = true;
  return kClick;
}

void SilentAudio::playOneShot(ClipId clip, glm::vec3 position, float volume) {
  if (!clickMade_ || clip != kClick) return;
  ++oneShotsPlayed_;
  lastClip_ = clip;
  lastGain_ = clampVolume(volume) * distanceGain(listenerPosition_, position) * listenerVolume_;
}

void SilentAudio::setListenerVolume(float volume) {
  listenerVolume_ = clampVolume(volume);
}

}  // namespace qv
