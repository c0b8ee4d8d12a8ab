/*
 * Polls the listener volume on each update and dims the button of the state that is not current,
 * working from the colours captured at start.
 */
#include "screens/sound_switches.h"

#include "platform/audio/audio_device.h"
#include "platform/core/services.h"
#include "platform/ui/widgets.h"

namespace qv {

void SoundSwitches::describe(FieldTableBuilder<SoundSwitches>& t) {
  t.field("SoundOn", &SoundSwitches::SoundOn, "the sound-on button's Image")
      .field("SoundOff", &SoundSwitches::SoundOff, "the sound-off button's Image")
      .field("dimmedAlpha", &SoundSwitches::dimmedAlpha, "share of the lit opacity");
}

void SoundSwitches::onStart() {
  if (const Image* on = SoundOn.get()) onColor_ = on->color;
  if (const Image* off = SoundOff.get()) offColor_ = off->color;
  onUpdate();
}

void SoundSwitches::onUpdate() {
  const AudioDevice* audio = services().audio;
  // Without an audio device the sound counts as on.
  const bool on = !audio || audio->listenerVolume() > 0.0f;
  const auto look = [this](Image* image, Color lit, bool isLit) {
    if (!image) return;
    // Starting from the lit colour keeps dimming from piling up: alpha 1.0 stays at 0.4 instead of
    // falling to 0.16 on the next update.
    image->color = lit;
    if (!isLit) image->color.a *= dimmedAlpha;
  };
  look(SoundOn.get(), onColor_, on);
  look(SoundOff.get(), offColor_, !on);
}

}  // namespace qv
