// What the UI costs a headless frame of play: the play scene entered through the console as a
// player meets it (banner up, instructions dismissed), then the two UI passes of a frame on
// their own. "Layout" places every canvas and lists what is drawn, as the draw step does;
// "PointerEvents" is the input step with no pointer down, which lays out for hit testing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <sstream>

#include "bot/autoplay_run.h"
#include "level/game_manager.h"
#include "platform/core/globals.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/input/input_state.h"
#include "platform/ui/ui_system.h"
#include "run/console.h"
#include "run/game.h"
#include "support/allocation_counter.h"

namespace {

constexpr const char* kPlay =
    "ads banner ready\nscene.load MainScene\nseconds 2.5\ncall GameManager.StartOk\nseconds 1\n";

struct PlayHud {
  qv::RunFolder folder;
  std::unique_ptr<qv::Game> game;
  qv::InputState idle;

  PlayHud() {
    qv::globals().resetAll();
    qv::GameOptions options;
    options.dataDir = folder.path();
    game = std::make_unique<qv::Game>(options);
    if (game->start()) std::abort();
    std::ostringstream out;
    std::istringstream in{std::string(kPlay)};
    if (qv::Console(*game, out).run(in, "bench") != 0) std::abort();
    idle.beginFrame();
  }
  qv::Scene& scene() { return *game->runtime().scene(); }
  qv::UiSystem& ui() { return *game->services().ui; }
};

PlayHud& hud() {
  static PlayHud h;
  return h;
}

void report(benchmark::State& state, const qv::test::AllocationCounter& allocations) {
  const auto n = static_cast<double>(state.iterations());
  state.counters["allocs/pass"] = n > 0 ? static_cast<double>(allocations.count()) / n : 0.0;
  state.counters["drawn"] = static_cast<double>(hud().ui().drawOrder().size());
}

void BM_HudLayout(benchmark::State& state) {
  PlayHud& h = hud();
  h.ui().layout(h.scene());
  const qv::test::AllocationCounter allocations;
  for (auto _ : state) h.ui().layout(h.scene());
  report(state, allocations);
}
BENCHMARK(BM_HudLayout)->Unit(benchmark::kMicrosecond);

void BM_HudPointerEvents(benchmark::State& state) {
  PlayHud& h = hud();
  h.ui().pointerEvents(h.scene(), h.idle);
  const qv::test::AllocationCounter allocations;
  for (auto _ : state) h.ui().pointerEvents(h.scene(), h.idle);
  report(state, allocations);
}
BENCHMARK(BM_HudPointerEvents)->Unit(benchmark::kMicrosecond);

// The whole headless frame of the same scene, for the UI's share of it; the countdown is held
// up so every frame is one of play.
void BM_PlayFrame(benchmark::State& state) {
  PlayHud& h = hud();
  qv::GameManager* manager = h.scene().find<qv::GameManager>();
  if (!manager) {
    state.SkipWithError("no GameManager in the play scene");
    return;
  }
  const qv::test::AllocationCounter allocations;
  std::size_t reshaped = 0;
  for (auto _ : state) {
    manager->timer = 100.0f;
    const uint64_t before = h.scene().structureVersion();
    h.game->runtime().frame(1.0f / 60.0f);
    if (h.scene().structureVersion() != before) ++reshaped;
  }
  report(state, allocations);
  state.counters["reshaped"] = static_cast<double>(reshaped);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
