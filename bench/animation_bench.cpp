/*
 * Times two costs of the animation system: a frame of flag changes and updates for forty animators
 * that share one controller, and the parsing of that controller's JSON. Both read the creature
 * controller from the assets folder of the source tree, and both do so before the timed loop
 * starts.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/controller_library.h"

namespace {

const std::filesystem::path kAnimators = std::filesystem::path(QV_SOURCE_DIR) / "assets/animators";

// One frame of the busiest level: forty creatures on the shared controller, each setting a
// handful of flags by resolved id (as the gameplay per-frame code does) and updating.
void BM_FortyCreatureFrame(benchmark::State& state) {
  qv::ControllerLibrary library(kAnimators);
  const auto controller = library.get("creature").controller;
  if (!controller) {
    state.SkipWithError("creature controller did not load");
    return;
  }
  std::vector<qv::Animator> herd;
  herd.reserve(40);
  for (int i = 0; i < 40; ++i) herd.emplace_back(controller);
  // Flag names are resolved to ids once, outside the timed loop, so no string lookup is counted in
  // the frame.
  const qv::ParamId run = controller->paramId("isRun");
  const qv::ParamId idle = controller->paramId("isIdle");
  const qv::ParamId attack = controller->paramId("isAttack");
  const qv::ParamId walk = controller->paramId("isWalk");
  int frame = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < herd.size(); ++i) {
      // One of the four flags is true at a time, and a creature changes flag after 20 frames. The
      // 7-frame offset staggers the herd: at frame 0, creature 0 gives 0 / 20 = 0 (idle), while
      // creature 3 gives 21 / 20 = 1 (walk).
      const int phase = static_cast<int>((frame + i * 7) / 20 % 4);
      qv::Animator& a = herd[i];
      a.setBool(idle, phase == 0);
      a.setBool(walk, phase == 1);
      a.setBool(run, phase == 2);
      a.setBool(attack, phase == 3);
      a.update(1.0f / 60.0f);
    }
    ++frame;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FortyCreatureFrame);

void BM_ParseCreatureController(benchmark::State& state) {
  std::ifstream in(kAnimators / "creature.json");
  std::ostringstream text;
  // The whole file is held in memory first, so the loop measures parsing and no disk reads.
  text << in.rdbuf();
  const std::string json = text.str();
  for (auto _ : state) {
    benchmark::DoNotOptimize(qv::parseController(json, "creature.json"));
  }
}
BENCHMARK(BM_ParseCreatureController)->Unit(benchmark::kMicrosecond);

}  // namespace
