#include "level/hud.h"

#include "base/vocabulary.h"
#include "level/hud_element.h"
#include "platform/animation/animator_component.h"
#include "platform/core/scene_object.h"

namespace qv {
namespace {

void playState(SceneObject* object, std::string_view state, bool show) {
  if (!object) return;
  if (auto* animator = object->getComponent<AnimatorComponent>()) animator->play(state);
  if (auto* element = object->getComponent<HudElement>()) element->setShown(show);
}

void playHud(SceneObject* maincanvas, SceneObject* camButton, bool show) {
  for (size_t i = 0; i < kMaincanvasStates.size(); ++i) {
    const HudState& s = kMaincanvasStates[i];
    playState(maincanvas ? maincanvas->child(i) : nullptr, show ? s.show : s.hide, show);
  }
  playState(camButton, show ? kCamButtonState.show : kCamButtonState.hide, show);
}

}  // namespace

void hideHud(SceneObject* maincanvas, SceneObject* camButton) {
  playHud(maincanvas, camButton, false);
}
void showHud(SceneObject* maincanvas, SceneObject* camButton) {
  playHud(maincanvas, camButton, true);
}

}  // namespace qv
