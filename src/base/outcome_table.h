#pragma once

#include "base/loss_causes.h"
#include "base/play_hud.h"

namespace qv::outcome {

// How the play HUD retires once a level has ended. Every way of ending a level runs the same
// presentation; what differs between them is this row: the wait before it, how the HUD goes and,
// for a loss, its cause.
struct Retirement {
  float delay_s;
  hud::Hide hud;
  LossCause cause = LossCause::None;
};

using hud::Controls;

// The player's kills complete the level; its orbit camera comes up.
inline constexpr Retirement kStrikeWin{1.0f, {false, false, Controls::FirstThree, true, true}};
// Eating completes the level. Every control goes, whichever were shown while eating.
inline constexpr Retirement kEatingWin{0.5f, {false, true, Controls::Every, true, false}};
// A fighting animal has killed the player; the animal's own orbit camera comes up.
inline constexpr Retirement kFightSimple{
    0.5f, {false, true, Controls::FirstThree, true, false}, LossCause::Killed};
inline constexpr Retirement kFightEatingAware{
    0.5f, {false, true, Controls::EatingAware, true, false}, LossCause::Killed};
// A civilian has escaped into the church.
inline constexpr Retirement kEscape{
    0.5f, {false, true, Controls::FirstThree, true, false}, LossCause::Escape};
// The countdown ran out: everything goes in the same frame.
inline constexpr Retirement kTimeOut{
    0.0f, {false, true, Controls::Every, true, true}, LossCause::TimeUp};

}  // namespace qv::outcome
