// The 2D layer of a frame: the play scene's HUD with the banner up, drawn offscreen at 1280x720.
// "Submit" is the CPU time to lay out, build and hand the frame to GL; "Finished" waits for the
// rasteriser too (llvmpipe here, so mostly the CPU drawing pixels).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "support/ui_frames.h"

namespace {

using namespace qv;
using namespace qv::test;

struct PlayScene {
  std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("bench-ui-" + std::to_string(getpid()));
  std::unique_ptr<Game> game;
  std::unique_ptr<UiFrames> frames;

  PlayScene() {
    GameOptions options;
    options.dataDir = data;
    game = std::make_unique<Game>(options);
    if (game->start()) std::abort();
    std::string error;
    frames = UiFrames::create({1280, 720}, findAssets(std::nullopt), error);
    if (!frames) std::abort();
    std::string output;
    if (!runScript(*game, findScreenState("MainScene", "play")->script, output)) std::abort();
    for (int i = 0; i < 3; ++i) frames->draw(*game);
  }
  ~PlayScene() { std::filesystem::remove_all(data); }
};

PlayScene& scene() {
  static PlayScene s;
  return s;
}

void BM_HudSubmit(benchmark::State& state) {
  PlayScene& s = scene();
  for (auto _ : state) s.frames->draw(*s.game);
  glFinish();
  state.counters["draw_calls"] = static_cast<double>(s.frames->renderer().drawCalls());
}
BENCHMARK(BM_HudSubmit)->Unit(benchmark::kMicrosecond);

void BM_HudFinished(benchmark::State& state) {
  PlayScene& s = scene();
  for (auto _ : state) {
    s.frames->draw(*s.game);
    glFinish();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HudFinished)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
