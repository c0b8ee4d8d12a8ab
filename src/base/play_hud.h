#pragma once

#include <array>
#include <cstdint>

namespace qv {

// The action controls by their index in GameManager::Player_Buttons. Play shows attack with the
// land or the water control beside it; after a meal the row comes back as attack, the land
// control, and the water control on land or the meal's water control in water.
inline constexpr int kAttackControl = 0;
inline constexpr int kLandControl = 1;
inline constexpr int kWaterControl = 2;
inline constexpr int kMealWaterControl = 3;
inline constexpr int kEatControl = 4;

namespace hud {

// Which action controls go (or come back) with the HUD.
enum class Controls : uint8_t {
  None,
  InPlay,       // attack, then the water control in water or the land control on land
  FirstThree,   // attack, land and water
  EatingAware,  // the eat control while eating; else the row a meal brings back
  Every,        // every element, in index order
};

// Every way the play HUD leaves the screen, as one row: before the task, on pause, and after a
// level's end. The joystick and the minimap always go.
struct Hide {
  bool asObject;  // the HUD object itself goes, with no hide states (before the task)
  bool camState;  // "Cam1" plays on the camera control along with the HUD's hide states
  Controls controls;
  bool followCamera;  // the follow camera goes too: something else will show the animal
  bool camButton;     // the camera control is deactivated, not only retired
};

// The two ways it comes back. The joystick, the minimap, the camera control and the action
// controls of play always come.
struct Show {
  bool asObject;      // the HUD object comes up, with no show states (start of play)
  bool followCamera;  // the follow camera comes up too
};

inline constexpr Hide kBeforeTask{true, false, Controls::None, false, true};
inline constexpr Hide kPause{false, true, Controls::InPlay, false, true};
inline constexpr Show kStartPlay{true, true};
inline constexpr Show kResume{false, false};

// The control indices a rule names, in the order they go.
struct ControlList {
  std::array<int8_t, 3> index;
  int count;
};
inline constexpr ControlList kNoControls = {{0, 0, 0}, 0};
inline constexpr ControlList kPlayOnLand = {{kAttackControl, kLandControl, 0}, 2};
inline constexpr ControlList kPlayInWater = {{kAttackControl, kWaterControl, 0}, 2};
inline constexpr ControlList kFirstThree = {{kAttackControl, kLandControl, kWaterControl}, 3};
inline constexpr ControlList kWhileEating = {{kEatControl, 0, 0}, 1};
inline constexpr ControlList kMealRowOnLand = {{kAttackControl, kLandControl, kWaterControl}, 3};
inline constexpr ControlList kMealRowInWater = {{kAttackControl, kLandControl, kMealWaterControl},
                                                3};

// The list a rule names for a player eating or not, in water or not; Every has no list.
constexpr const ControlList& controlList(Controls controls, bool eating, bool inWater) {
  switch (controls) {
    case Controls::InPlay:
      return inWater ? kPlayInWater : kPlayOnLand;
    case Controls::FirstThree:
      return kFirstThree;
    case Controls::EatingAware:
      if (eating) return kWhileEating;
      return inWater ? kMealRowInWater : kMealRowOnLand;
    case Controls::None:
    case Controls::Every:
      break;
  }
  return kNoControls;
}

}  // namespace hud
}  // namespace qv
