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

// A one-shot at a world position, at full volume (listener volume still applies).
void playClipAtPoint(Services& services, ClipId clip, const glm::vec3& position);

}  // namespace qv
