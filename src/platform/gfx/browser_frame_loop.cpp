#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include "platform/gfx/frame_loop.h"

namespace qv {
namespace {

struct PageLoop {
  RealTimeFrame frame;
  double last_ms = 0.0;
};

// One call per animation frame. The page stops calling while it is hidden; the first frame back
// sees the whole absence as its time and is clamped like any other stall.
void animationFrame(void* arg) {
  auto* loop = static_cast<PageLoop*>(arg);
  const double now_ms = emscripten_get_now();
  const float dt_s =
      std::min(kLongestFrame_s, static_cast<float>((now_ms - loop->last_ms) / 1000.0));
  loop->last_ms = now_ms;
  if (const std::optional<int> status = loop->frame(dt_s)) {
    emscripten_cancel_main_loop();
    std::fprintf(stderr, "the game stopped with status %d\n", *status);
  }
}

}  // namespace

int runRealTimeLoop(RealTimeFrame frame) {
  // Lives as long as the page: the loop outlasts the call that starts it.
  auto* loop = new PageLoop{std::move(frame), emscripten_get_now()};
  emscripten_set_main_loop_arg(animationFrame, loop, 0, false);
  return 0;
}

}  // namespace qv
