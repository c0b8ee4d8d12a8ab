#pragma once

namespace qv {

class SceneObject;

// Plays the HUD's hide states ("Score1", "Timer1", "PlayerLife1", "Pause1" on the first four
// children of the HUD, then "Cam1" on the camera control), or the show states, in that order.
void hideHud(SceneObject* maincanvas, SceneObject* camButton);
void showHud(SceneObject* maincanvas, SceneObject* camButton);

}  // namespace qv
