// The engine core's budgets: a steady frame of 1,000 busy components, and a scene file of
// 1,000 objects loaded and begun.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/component_type.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_loader.h"

namespace qv {
namespace {

// A component with work in each of the scheduler's paths used here: a coroutine, a repeating call
// by name, a frame update and a physics step.
class Busy : public Component {
 public:
  int32_t ticks = 0;
  float speed = 1.0f;
  // The names matter: the scene text sets "speed" through this table, and the repeating call in
  // onStart asks for "Tick" by the same string.
  static void describe(FieldTableBuilder<Busy>& t) {
    t.field("speed", &Busy::speed).handler("Tick", &Busy::Tick);
  }
  void Tick() { ++ticks; }
  void onStart() override {
    startSequence(loop());
    invokeRepeating("Tick", 0.0f, 0.5f);
  }
  void onUpdate() override {
    transform().setLocalPosition(transform().localPosition() + glm::vec3(speed * 0.001f));
  }
  void onPhysicsStep() override { ++ticks; }

 private:
  // Loops without end, but each pass suspends at the wait, so a resume costs one increment.
  Sequence loop() {
    for (;;) {
      co_await wait(0.1f);
      ++ticks;
    }
  }
};

// Both benchmarks call this, and a benchmark function can itself run several times, so the flag
// keeps the type from being registered twice.
void registerBusy() {
  static bool done = false;
  if (!done) componentRegistry().add<Busy>("Busy");
  done = true;
}

struct NoHooks : FrameHooks {};

void BM_FrameOfThousandComponents(benchmark::State& state) {
  registerBusy();
  NoHooks hooks;
  Runtime runtime(
      [](const std::string& name, const Clock& clock, std::string&) {
        auto scene = std::make_unique<Scene>(name, clock, nullptr);
        for (int i = 0; i < 1000; ++i)
          scene->addComponent<Busy>(scene->createObject("o" + std::to_string(i)));
        return scene;
      },
      hooks);
  // The load is requested and then applied before any frame runs, so the scene exists by the first
  // one.
  runtime.requestLoad("Bench");
  runtime.applyPendingLoad();
  // Two simulated seconds (120 / 60) pass untimed, which gets the start callbacks and the first
  // waits and repeats out of the way.
  for (int i = 0; i < 120; ++i) runtime.frame(1.0f / 60.0f);
  for (auto _ : state) runtime.frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameOfThousandComponents)->Unit(benchmark::kMicrosecond);

// Each of the 1,000 entries has a child, so a load creates 2,000 objects and 1,000 Busy
// components.
std::string thousandObjectScene() {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < 1000; ++i) {
    if (i) s += ",";
    s += R"({"name": "object )" + std::to_string(i) + R"(", "tag": "Enemy", "position": [1, 2, 3],
            "rotation": [0, 45, 0], "components": [{"type": "Busy", "fields": {"speed": 2.5}}],
            "children": [{"name": "mesh", "scale": [2, 2, 2]}]})";
  }
  return s + "]}";
}

void BM_LoadThousandObjectScene(benchmark::State& state) {
  registerBusy();
  const std::string text = thousandObjectScene();
  Clock clock;
  for (auto _ : state) {
    std::string error;
    auto scene = loadSceneText(text, "bench.json", "Bench", clock, nullptr, error);
    // Beginning the scene is timed along with parsing, and so is its destruction at the end of
    // each iteration.
    scene->begin();
    benchmark::DoNotOptimize(scene.get());
  }
}
BENCHMARK(BM_LoadThousandObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
