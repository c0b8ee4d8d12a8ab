#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/gfx/frame_loop.h"

namespace qv {

int runRealTimeLoop(RealTimeFrame frame) {
  using WallClock = std::chrono::steady_clock;
  // Where the display does not wait for its refresh (a virtual X server, a driver that ignores
  // vsync) frames far shorter than a screen's refresh are held back to 60 a second, so the game
  // does not burn a core drawing frames nobody sees.
  constexpr auto kUnthrottled = std::chrono::microseconds(1'000'000 / 75);
  constexpr auto kHeldBackTo = std::chrono::microseconds(1'000'000 / 60);
  auto last = WallClock::now();
  while (true) {
    const auto now = WallClock::now();
    const float dt_s = std::min(kLongestFrame_s, std::chrono::duration<float>(now - last).count());
    last = now;
    if (const std::optional<int> status = frame(dt_s)) return *status;
    if (WallClock::now() - now < kUnthrottled) std::this_thread::sleep_until(now + kHeldBackTo);
  }
}

}  // namespace qv
