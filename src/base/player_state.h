#pragma once

#include <array>

#include "platform/core/component_type.h"

namespace qv {

// What the creatures see of the player: the flags they watch and raise, and the camera that
// comes up when one of them ends the level. The player's full state (player/player_collision.h)
// also names the creatures, so they reach it only through this view.
class PlayerState : public Component {
 public:
  static constexpr int kFrightFlags = 6;

  // Fright flags: creatures watching flag N flee while it holds.
  std::array<bool, kFrightFlags> isRunFast{};
  bool isDeath = false;           // the player has been killed
  bool isPause = false;           // the level is paused
  Ref<SceneObject> cameraRotate;  // the orbiting camera shown when a level is won
};

}  // namespace qv
