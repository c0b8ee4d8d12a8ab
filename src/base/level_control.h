#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome_table.h"
#include "platform/core/component_type.h"
#include "platform/core/sequence.h"

namespace qv {

class Image;

// What the player and the creatures see of the level controller: the level being played, the
// action controls they show and hide, and the two ways a level ends. The controller itself
// (level/game_manager.h) sits above them and reads the player through its own header, so this
// view is all that goes the other way.
class LevelControl : public Component {
 public:
  std::vector<Ref<SceneObject>> Player_Buttons;    // the on-screen action controls
  std::vector<std::string> Player_ButtonsSprite;   // their water images
  std::vector<std::string> Player_ButtonsSprite1;  // their land images
  Ref<SceneObject> Levels;                         // child i holds the objects of level i
  Ref<Image> playerLife;
  int32_t level_no = 0;
  bool timecheck = false;  // the countdown is running

  // The only two ways a level ends. The first call of a level raises `success` or `fail` with
  // its canvas flag and stops the countdown, and returns the HUD's retirement for the caller to
  // run as its own timed sequence; once the level has ended, later calls change nothing and
  // return an empty sequence.
  virtual Sequence winLevel(const outcome::Retirement& how, Ref<SceneObject> orbitCamera) = 0;
  // `killer` names the animal that killed the player ("the lion"), for the failure panel.
  virtual Sequence loseLevel(const outcome::Retirement& how, Ref<SceneObject> orbitCamera,
                             std::string_view killer = {}) = 0;
};

}  // namespace qv
