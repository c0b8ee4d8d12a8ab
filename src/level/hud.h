#pragma once

namespace qv {

class SceneObject;

// Plays the HUD's hide states ("Score1", "Timer1", "PlayerLife1", "Pause1" on the first four
// children of the HUD, then "Cam1" on the camera control), or the show states, in that order.
// A piece that carries a HudElement retires with its hide state and comes back with its show
// state. A null camera control plays nothing on it.
void hideHud(SceneObject* maincanvas, SceneObject* camButton);
void showHud(SceneObject* maincanvas, SceneObject* camButton);

}  // namespace qv
