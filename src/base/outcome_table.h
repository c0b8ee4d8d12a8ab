#pragma once

#include <array>
#include <cstdint>

namespace qv::outcome {

// How the play HUD retires once a level has ended. Every way of ending a level runs the same
// presentation; what differs between them is this row: the wait before it, whether the camera
// control plays its hide state with the HUD, which action controls go, and whether the camera
// control is deactivated too.

// Which of the level controller's Player_Buttons the presentation hides.
enum class Controls : uint8_t {
  FirstThree,   // elements 0, 1 and 2
  EatingAware,  // element 4 while eating; else 0 and 1, then 3 in water or 2 on land
  Every,        // every element, in index order
};

struct Retirement {
  float delay_s;
  bool playsCamState;  // "Cam1" on the camera control along with the HUD's hide states
  Controls controls;
  bool hidesCamButton;
};

// The player's kills complete the level; its orbit camera comes up.
inline constexpr Retirement kStrikeWin{1.0f, false, Controls::FirstThree, true};
// Eating completes the level. Every control goes, whichever were shown while eating.
inline constexpr Retirement kEatingWin{0.5f, true, Controls::Every, false};
// A fighting animal has killed the player; the animal's own orbit camera comes up.
inline constexpr Retirement kFightSimple{0.5f, true, Controls::FirstThree, false};
inline constexpr Retirement kFightEatingAware{0.5f, true, Controls::EatingAware, false};
// A civilian has escaped into the church.
inline constexpr Retirement kEscape{0.5f, true, Controls::FirstThree, false};
// The countdown ran out: everything goes in the same frame.
inline constexpr Retirement kTimeOut{0.0f, true, Controls::Every, true};

// Control indices of the eating-aware rule.
struct ControlList {
  std::array<int8_t, 3> index;
  int count;
};
inline constexpr ControlList kFirstThree = {{0, 1, 2}, 3};
inline constexpr ControlList kWhileEating = {{4, 0, 0}, 1};
inline constexpr ControlList kOnLand = {{0, 1, 2}, 3};
inline constexpr ControlList kInWater = {{0, 1, 3}, 3};

constexpr const ControlList& controlsToRetire(Controls controls, bool eating, bool inWater) {
  if (controls != Controls::EatingAware) return kFirstThree;
  if (eating) return kWhileEating;
  return inWater ? kInWater : kOnLand;
}

}  // namespace qv::outcome
