#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/audio/sound_effects.h"

namespace qv {

// A clip loaded into one device. Zero is "no clip": playing it is a no-op, so a component whose
// clip failed to load stays quiet instead of failing.
struct ClipId {
  std::uint32_t value = 0;

  bool valid() const { return value != 0; }
  friend bool operator==(ClipId, ClipId) = default;
};

// The game's sound output. One-shots are fire and forget; the listener volume is engine-wide and
// scales every sound, the ones already playing included. All calls come from the main thread.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // One of the game's sounds, made in code so the game ships no sound file it did not make.
  // Repeated calls return the same clip.
  virtual ClipId synthesize(Sound sound) = 0;
  ClipId synthesizeClick() { return synthesize(Sound::Click); }

  // volume is the source's own volume, 0..1; it is scaled by distance to the listener and by the
  // listener volume.
  virtual void playOneShot(ClipId clip, glm::vec3 position, float volume) = 0;

  // Clamped to 0..1; a value that is not a number counts as 0.
  virtual void setListenerVolume(float volume) = 0;
  virtual float listenerVolume() const = 0;

  virtual void setListenerPosition(glm::vec3 position) = 0;

  // Silences everything while the app is in the background, without touching the listener
  // volume that the game's sound switches own.
  virtual void setMuted(bool muted) = 0;
  virtual bool muted() const = 0;
};

}  // namespace qv
