// The one presentation of the play HUD: every way it leaves the screen or comes back is a row of
// play_hud.h or outcome_table.h run through these two operations.
#include "base/activation.h"
#include "base/vocabulary.h"
#include "level/game_manager.h"
#include "level/hud_element.h"
#include "platform/animation/animator_component.h"
#include "platform/core/scene_object.h"
#include "player/player_collision.h"

namespace qv {
namespace {

// The animator and the HudElement are looked up separately, so a piece with only one of them still
// gets that half.
void playState(SceneObject* object, std::string_view state, bool show) {
  if (!object) return;
  if (auto* animator = object->getComponent<AnimatorComponent>()) animator->play(state);
  if (auto* element = object->getComponent<HudElement>()) element->setShown(show);
}

// The HUD's show or hide states ("Score1", "Timer1", "PlayerLife1", "Pause1" on the first four
// children of the HUD, then "Cam1" on the camera control), in that order. A piece that carries a
// HudElement retires with its hide state and comes back with its show state.
void playStates(SceneObject* maincanvas, SceneObject* camButton, bool show) {
  for (size_t i = 0; i < kMaincanvasStates.size(); ++i) {
    const HudState& s = kMaincanvasStates[i];
    playState(maincanvas ? maincanvas->child(i) : nullptr, show ? s.show : s.hide, show);
  }
  playState(camButton, show ? kCamButtonState.show : kCamButtonState.hide, show);
}

}  // namespace

void GameManager::setActionControls(hud::Controls controls, bool active) {
  if (controls == hud::Controls::Every) {
    for (const Ref<SceneObject>& control : Player_Buttons) setActive(control, active);
    return;
  }
  const PlayerCollision* player = playercol.get();
  const hud::ControlList& list =
      hud::controlList(controls, player && player->isEating, player && player->isWaterTrigger);
  for (int i = 0; i < list.count; ++i) setActive(at(Player_Buttons, list.index[i]), active);
}

void GameManager::hidePlayHud(const hud::Hide& how) {
  if (how.asObject) {
    hide(Maincanvas);
  } else {
    playStates(Maincanvas.get(), how.camState ? camButton.get() : nullptr, false);
  }
  setActionControls(how.controls, false);
  hide(PlayerControl);
  hide(Minimap);
  if (how.followCamera) hide(PlayerCam);
  if (how.camButton) hide(camButton);
}

void GameManager::showPlayHud(const hud::Show& how) {
  if (how.asObject) {
    show(Maincanvas);
  } else {
    playStates(Maincanvas.get(), camButton.get(), true);
  }
  show(PlayerControl);
  if (how.followCamera) show(PlayerCam);
  show(Minimap);
  show(camButton);
  setActionControls(hud::Controls::InPlay, true);
}

}  // namespace qv
