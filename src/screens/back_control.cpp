/*
 * Leaves a screen by one path, Back(), reached either from the scene's "Back" handler or from
 * onUpdate, which checks for the released back key.
 */
#include "screens/back_control.h"

#include "platform/ads/ad_mediation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/services.h"
#include "platform/core/settings.h"
#include "platform/input/input_state.h"
#include "platform/ui/widgets.h"

namespace qv {

void BackControl::describe(FieldTableBuilder<BackControl>& t) {
  t.field("scene", &BackControl::scene, "scene name")
      .field("Clicksound", &BackControl::Clicksound, "clip name")
      .field("hidesBanner", &BackControl::hidesBanner)
      .handler("Back", &BackControl::Back);
}

void BackControl::onCreate() {
  click_ = clipNamed(services(), Clicksound);
}

void BackControl::onStart() {
  // onUpdate decides by this button, so an object without one still answers the handler but not
  // the key.
  button_ = Ref<Button>(object().getComponent<Button>());
}

void BackControl::onUpdate() {
  const InputState* input = services().input;
  if (!input || !input->released(Key::Back)) return;
  const Button* button = button_.get();
  if (button && button->interactable) Back();
}

void BackControl::Back() {
  playClipAtPoint(services(), click_, transform().position());
  services().loadScene(scene);
  // Without an ad service or settings the banner step is skipped, and the scene change stands.
  if (hidesBanner && services().ads && services().settings)
    services().ads->hideBanner(services().settings->bannerUnit2);
}

}  // namespace qv
