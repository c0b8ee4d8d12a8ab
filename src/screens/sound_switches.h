#pragma once

#include "platform/core/component_type.h"
#include "platform/core/field_codec.h"

namespace qv {

class Image;

// Shows which way the sound is switched ("SoundSwitches", beside the sound-on and sound-off
// buttons): the button of the current state lit, the other dimmed. It follows the listener
// volume itself, so the look is right whichever screen switched the sound.
class SoundSwitches final : public Component {
 public:
  Ref<Image> SoundOn;
  Ref<Image> SoundOff;
  float dimmedAlpha = 0.4f;  // share of the lit button's opacity

  static void describe(FieldTableBuilder<SoundSwitches>& t);

  void onStart() override;
  void onUpdate() override;

 private:
  Color onColor_{1.0f};
  Color offColor_{1.0f};
};

}  // namespace qv
