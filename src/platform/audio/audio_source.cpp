/*
 * Connects gameplay to the audio device: a component plays clips at its own position and volume,
 * while the free functions find clips by name or play at a given point with volume 1.
 */
#include "platform/audio/audio_source.h"

#include "platform/core/log.h"
#include "platform/core/services.h"

namespace qv {

void AudioSource::describe(FieldTableBuilder<AudioSource>& t) {
  t.field("volume", &AudioSource::volume, "0 to 1");
}

void AudioSource::playOneShot(ClipId clip) {
  services().audio->playOneShot(clip, transform().position(), volume);
}

ClipId clipNamed(Services& services, std::string_view name) {
  if (const auto sound = soundNamed(name)) return services.audio->synthesize(*sound);
  // An empty name gives no warning, so a field left blank is simply quiet. Either way the result
  // is the zero clip, which plays nothing.
  if (!name.empty()) logWarning("AUDIO", "no clip named \"" + std::string(name) + "\"");
  return ClipId{};
}

void playClipAtPoint(Services& services, ClipId clip, const glm::vec3& position) {
  services.audio->playOneShot(clip, position, 1.0f);
}

}  // namespace qv

namespace qv {

void playSoundAt(Services& services, Sound sound, const glm::vec3& position) {
  if (!services.audio) return;  // a bare scene built in a test has no sound at all
  services.audio->playOneShot(services.audio->synthesize(sound), position, 1.0f);
}

}  // namespace qv
