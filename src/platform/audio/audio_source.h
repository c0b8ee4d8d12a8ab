#pragma once

#include "platform/audio/audio_device.h"
#include "platform/core/component_type.h"

namespace qv {

// An object's sound emitter ("AudioSource"): its volume scales the one-shots played through it.
class AudioSource final : public Component {
 public:
  float volume = 1.0f;  // 0..1

  static void describe(FieldTableBuilder<AudioSource>& t);

  void playOneShot(ClipId clip);
};

// The game's clips by name ("click", "strike", "eat", "roar"). They are synthesised on first
// use, so the game ships no sound it did not make; an unknown name is reported and plays
// nothing.
ClipId clipNamed(Services& services, std::string_view name);

// A one-shot at a world position, at full volume (listener volume still applies).
void playClipAtPoint(Services& services, ClipId clip, const glm::vec3& position);
// One of the game's own sounds at a world position, at full volume: for gameplay moments (a
// strike landing, a bite, a roar) that have no AudioSource of their own.
void playSoundAt(Services& services, Sound sound, const glm::vec3& position);

}  // namespace qv
