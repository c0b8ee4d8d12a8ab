/*
 * Times two uses of the model files in the assets folder: loading them all from disk, and
 * computing joint matrices for forty creatures per frame from eight models loaded beforehand.
 * Neither draws anything, so no GL context is needed.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/model.h"
#include "platform/render/pose.h"

namespace {

const std::filesystem::path kModels = std::filesystem::path(QV_SOURCE_DIR) / "assets/models";

// Reading every shipped model, as a level's first frame does.
void BM_LoadEveryModel(benchmark::State& state) {
  // The folder is listed once, before timing, so the loop covers the loading of the files and not
  // the directory walk.
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(kModels)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  for (auto _ : state) {
    for (const auto& file : files) {
      std::string error;
      benchmark::DoNotOptimize(qv::loadModelFile(file, error));
    }
  }
  state.counters["models"] = static_cast<double>(files.size());
}
BENCHMARK(BM_LoadEveryModel)->Unit(benchmark::kMillisecond);

// The per-frame posing of the busiest level: forty creatures of mixed kinds walking and running.
void BM_PoseFortyCreatures(benchmark::State& state) {
  const char* kinds[] = {"elephant", "zebra",   "lion",      "civilian_male",
                         "goat",     "giraffe", "crocodile", "guard"};
  std::vector<qv::ModelDef> models;
  for (const char* kind : kinds) {
    std::string error;
    if (auto model = qv::loadModelFile(kModels / (std::string(kind) + ".json"), error)) {
      models.push_back(std::move(*model));
    } else {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  // One buffer serves all the creatures, each overwriting the last, so the loop makes no output
  // allocation of its own.
  std::array<glm::mat4, 64> out{};
  float t = 0.0f;
  for (auto _ : state) {
    for (int i = 0; i < 40; ++i) {
      // The eight kinds repeat, so creature 8 is an elephant again and each kind is posed five
      // times a frame.
      const qv::ModelDef& model = models[static_cast<size_t>(i) % models.size()];
      // Indices 0, 3, 6 and so on to 39 run: 14 creatures run and 26 walk.
      const qv::Pose pose = i % 3 == 0 ? qv::Pose::Run : qv::Pose::Walk;
      qv::poseJoints(model, {pose, t, t * 1.3f + static_cast<float>(i) * 0.1f, t}, out);
      benchmark::DoNotOptimize(out.data());
    }
    t += 1.0f / 60.0f;
  }
}
BENCHMARK(BM_PoseFortyCreatures)->Unit(benchmark::kMicrosecond);

}  // namespace
