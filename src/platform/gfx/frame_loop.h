#pragma once

#include <functional>
#include <optional>

namespace qv {

// A window's real-time loop: `frame` runs once per display refresh with the measured time since
// the last one, clamped to kLongestFrame_s so a stall, a debugger or a phone waking from sleep
// never fast-forwards the game. It returns an exit status to stop the loop, nothing to go on.
inline constexpr float kLongestFrame_s = 0.1f;
using RealTimeFrame = std::function<std::optional<int>(float dt_s)>;

// On the desktop, runs until `frame` stops it and returns its status. In the browser, hands
// `frame` to the page's animation frames and returns 0 at once: the page, not this call, owns
// the loop from then on, so what `frame` uses must outlive the caller.
int runRealTimeLoop(RealTimeFrame frame);

}  // namespace qv
