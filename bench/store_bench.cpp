#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/store/open_store.h"

namespace {

constexpr std::string_view kGameKeys[] = {"Level", "SavedLevel", "TotalScore", "car2",
                                          "car3",  "car4",       "Eating"};

// A data folder on the temporary disk, removed when the benchmark ends.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

qv::StoreOpenResult openFilled(const BenchFolder& folder) {
  qv::StoreOpenResult opened = qv::openProgressStore(folder.path());
  for (std::string_view key : kGameKeys) opened.store->setInt(key, 1);
  return opened;
}

// One durable write: a commit synced to disk before setInt returns.
void BM_SetInt(benchmark::State& state) {
  BenchFolder folder;
  qv::StoreOpenResult opened = openFilled(folder);
  int32_t value = 0;
  for (auto _ : state) {
    opened.store->setInt(kGameKeys[value % std::size(kGameKeys)], value);
    ++value;
  }
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

// What a scene start pays per key: a lookup in the cache.
void BM_GetInt(benchmark::State& state) {
  BenchFolder folder;
  qv::StoreOpenResult opened = openFilled(folder);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(opened.store->getInt(kGameKeys[i++ % std::size(kGameKeys)]));
  }
}
BENCHMARK(BM_GetInt);

// Opening at app start, with the integrity check and the load of every key.
void BM_Open(benchmark::State& state) {
  BenchFolder folder;
  openFilled(folder);
  for (auto _ : state) benchmark::DoNotOptimize(qv::openProgressStore(folder.path()));
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

}  // namespace
