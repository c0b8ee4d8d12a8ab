/*
 * Times navigation on one generated level: building its mesh, fetching that mesh through a cache
 * folder, and steering a crowd that chases a moving point. All three start from the same generated
 * input. The crowd runs share one mesh built on first use, while the build and cache benchmarks
 * prepare their own input before timing.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_cache.h"

namespace {

constexpr float kHalfWidth = 100.0f;
constexpr float kDt = 1.0f / 60.0f;

// A 200 x 200 terrain as a grid of 2-unit quads with gentle undulation, and 50 buildings and
// rocks placed by a fixed-seed generator so every run measures the same level.
qv::NavMeshInput bigLevel() {
  qv::NavMeshInput input;
  constexpr int kCells = 100;
  // The step is 2 * 100 / 100 = 2 units. The loops below run to kCells inclusive, as 100 cells
  // need 101 vertices a side, 10,201 in all.
  constexpr float kStep = 2.0f * kHalfWidth / kCells;
  for (int z = 0; z <= kCells; ++z) {
    for (int x = 0; x <= kCells; ++x) {
      const float wx = -kHalfWidth + x * kStep;
      const float wz = -kHalfWidth + z * kStep;
      input.walkableVertices.push_back(
          {wx, 0.6f * std::sin(wx * 0.05f) * std::cos(wz * 0.07f), wz});
    }
  }
  for (std::uint32_t z = 0; z < kCells; ++z) {
    for (std::uint32_t x = 0; x < kCells; ++x) {
      // Vertices lie row by row, 101 to a row: cell x = 0, z = 1 has a = 101, b = 102, c = 202 and
      // d = 203.
      const std::uint32_t a = z * (kCells + 1) + x;
      const std::uint32_t b = a + 1;
      const std::uint32_t c = a + kCells + 1;
      const std::uint32_t d = c + 1;
      // Two triangles per cell, 20,000 in all. The order a, c, b goes towards +Z and then +X, so
      // the normals point up; reversing it would turn the ground face down.
      input.walkableIndices.insert(input.walkableIndices.end(), {a, c, b, b, c, d});
    }
  }
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    // A linear congruential step that relies on unsigned wraparound. The top 24 bits divided by
    // 2^24 give a value from 0 up to but not including 1, which a float holds exactly.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 50; ++i) {
    // Centres stay within 90 units of the middle on both axes. Half sizes stay below 5, so even a
    // turned box reaches at most about 7.1 units further, inside the terrain's edge at 100.
    const glm::vec3 centre(-90.0f + 180.0f * next(), 2.0f, -90.0f + 180.0f * next());
    const glm::vec3 half(1.0f + 4.0f * next(), 2.0f + 3.0f * next(), 1.0f + 4.0f * next());
    const float yaw = 3.14159f * next();
    input.addObstacleBox(centre, half, glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
  }
  return input;
}

// Built by the first caller and kept for the life of the process, so both crowd sizes run on the
// same mesh and its build falls outside their timed loops.
const std::shared_ptr<qv::NavMesh>& sharedLevel() {
  static const std::shared_ptr<qv::NavMesh> mesh = qv::NavMesh::build(bigLevel()).mesh;
  return mesh;
}

void BM_BuildLevel200x200With50Boxes(benchmark::State& state) {
  const qv::NavMeshInput input = bigLevel();
  int polygons = 0;
  int tiles = 0;
  for (auto _ : state) {
    const qv::NavMeshBuildResult result = qv::NavMesh::build(input);
    if (!result) {
      state.SkipWithError(result.error.c_str());
      return;
    }
    polygons = result.mesh->polygonCount();
    tiles = result.mesh->tileCount();
  }
  state.counters["polygons"] = polygons;
  state.counters["tiles"] = tiles;
}
BENCHMARK(BM_BuildLevel200x200With50Boxes)->Unit(benchmark::kMillisecond);

void BM_LoadLevelFromCacheFile(benchmark::State& state) {
  const qv::NavMeshInput input = bigLevel();
  // mkdtemp replaces the XXXXXX in place, so the path has to be a writable string and not a
  // literal.
  std::string pattern = (std::filesystem::temp_directory_path() / "qv-navbench-XXXXXX").string();
  const std::filesystem::path folder = ::mkdtemp(pattern.data());
  // This untimed call fills the folder, so the timed ones find the mesh there. Each iteration
  // makes a new cache object, so nothing that an earlier object held in memory can answer.
  qv::NavMeshCache(folder).get(input);
  for (auto _ : state) {
    qv::NavMeshCache cache(folder);
    benchmark::DoNotOptimize(cache.get(input).mesh);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadLevelFromCacheFile)->Unit(benchmark::kMillisecond);

// Every agent re-targets a point circling the middle of the level each frame, as fighting
// animals chasing the player do.
void BM_CrowdChase(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  qv::NavCrowdSettings settings;
  // The capacity has a floor of 256: the run with 40 agents still gets 256, the one with 1,000
  // gets 1,000.
  settings.capacity = std::max(agents, 256);
  auto crowd = qv::NavCrowd::create(sharedLevel(), settings).crowd;
  std::vector<qv::AgentId> ids;
  std::uint32_t seed = 99;
  while (static_cast<int>(ids.size()) < agents) {
    seed = seed * 1664525u + 1013904223u;
    const float x = -95.0f + 190.0f * static_cast<float>(seed >> 8) / (1u << 24);
    seed = seed * 1664525u + 1013904223u;
    const float z = -95.0f + 190.0f * static_cast<float>(seed >> 8) / (1u << 24);
    qv::AgentParams params;
    params.speed = 5.0f;
    params.stoppingDistance = 2.0f;
    const qv::AgentId id = crowd->addAgent({x, 0.0f, z}, params);
    // A point where no agent can be placed gives an invalid id and is drawn again, so the loop
    // ends with exactly the requested number of agents.
    if (id.valid()) ids.push_back(id);
  }
  float time = 0.0f;
  const auto frame = [&] {
    time += kDt;
    // The target circles at radius 30 and 0.2 radians a second, 6 units a second against the
    // agents' speed of 5, so the crowd does not settle around it.
    const glm::vec3 target(30.0f * std::cos(time * 0.2f), 0.0f, 30.0f * std::sin(time * 0.2f));
    for (const qv::AgentId id : ids) crowd->setDestination(id, target);
    crowd->update(kDt);
  };
  for (int i = 0; i < 120; ++i) frame();
  for (auto _ : state) frame();
  state.counters["agents"] = static_cast<double>(ids.size());
}
BENCHMARK(BM_CrowdChase)->Arg(40)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
