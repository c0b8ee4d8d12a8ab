#include "platform/audio/sdl_mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <string>

#include "platform/audio/attenuation.h"
#include "platform/core/log.h"

namespace qv {
namespace {

constexpr int kSampleRate_hz = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 512;
// Enough voices for a burst of clicks and creature sounds; a one-shot with no free voice is
// dropped rather than cutting off one already playing.
constexpr int kVoices = 16;

int mixerVolume(float gain) {
  return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
}

void reportNoDevice(const char* step) {
  logWarning("AUDIO", std::string(step) + " failed (" + SDL_GetError() + "); sound is off");
}

}  // namespace

SdlMixerAudio::SdlMixerAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reportNoDevice("opening the audio subsystem");
    return;
  }
  // No format changes allowed: SDL converts for the hardware, so clips can be made in one known
  // format.
  if (Mix_OpenAudioDevice(kSampleRate_hz, AUDIO_S16SYS, kOutputChannels, kChunkFrames, nullptr,
                          0) != 0) {
    reportNoDevice("opening the sound device");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  sampleRate_hz_ = kSampleRate_hz;
  channels_ = kOutputChannels;
  Mix_AllocateChannels(kVoices);
  Mix_MasterVolume(mixerVolume(listenerVolume_));
}

SdlMixerAudio::~SdlMixerAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (Clip& clip : clips_) Mix_FreeChunk(clip.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

ClipId SdlMixerAudio::synthesize(Sound sound) {
  ClipId& made = made_[static_cast<std::size_t>(sound)];
  if (made.valid()) return made;
  if (!open_) {
    made = ClipId{static_cast<std::uint32_t>(sound) + 1};
    return made;
  }
  const std::vector<std::int16_t> mono = synthesizePcm(sound, sampleRate_hz_);
  Clip clip;
  clip.frames.reserve(mono.size() * static_cast<std::size_t>(channels_));
  for (std::int16_t sample : mono) clip.frames.insert(clip.frames.end(), channels_, sample);
  // QuickLoad_RAW borrows the buffer; the clip keeps it for the chunk's lifetime.
  clip.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.frames.data()),
                                 static_cast<Uint32>(clip.frames.size() * sizeof(std::int16_t)));
  if (clip.chunk == nullptr) {
    logWarning("AUDIO", "making the " + std::string(kSoundNames[static_cast<std::size_t>(sound)]) +
                            " sound failed (" + SDL_GetError() + ")");
    return ClipId{};
  }
  clips_.push_back(std::move(clip));
  made = ClipId{static_cast<std::uint32_t>(clips_.size())};
  return made;
}

void SdlMixerAudio::playOneShot(ClipId clip, glm::vec3 position, float volume) {
  if (!open_ || !clip.valid() || clip.value > clips_.size()) return;
  const float gain = clampVolume(volume) * distanceGain(listenerPosition_, position);
  if (gain <= 0.0f) return;
  // The voice's volume is set before it starts, so the first samples are already at the right
  // level.
  for (int voice = 0; voice < kVoices; ++voice) {
    if (Mix_Playing(voice) != 0) continue;
    Mix_Volume(voice, mixerVolume(gain));
    Mix_PlayChannel(voice, clips_[clip.value - 1].chunk, 0);
    return;
  }
}

void SdlMixerAudio::setListenerVolume(float volume) {
  listenerVolume_ = clampVolume(volume);
  if (open_ && !muted_) Mix_MasterVolume(mixerVolume(listenerVolume_));
}

void SdlMixerAudio::setMuted(bool muted) {
  muted_ = muted;
  if (open_) Mix_MasterVolume(mixerVolume(muted_ ? 0.0f : listenerVolume_));
}

}  // namespace qv
