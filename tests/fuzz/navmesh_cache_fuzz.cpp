// Navmesh cache files: any file is a mesh Detour can use or a refusal, never a crash inside
// Detour. The input is sealed first (checksum recomputed, input hash set) as a careful forger
// would, so the fuzzer reaches the layout and tiles rather than stopping at the checksum.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/navigation/nav_mesh_file.h"

namespace {

// The level the corpus files were built for: a field with a wall across it.
qv::NavMeshInput fieldWithWall() {
  qv::NavMeshInput input;
  input.addWalkableRectangle(-30.0f, -30.0f, 30.0f, 30.0f, 0.0f);
  input.addObstacleBox({0.0f, 1.5f, 0.0f}, {2.0f, 1.5f, 10.0f});
  return input;
}

constexpr std::size_t kHashAt = 20;  // magic, format, Detour version, byte order

void seal(std::vector<unsigned char>& bytes, std::uint64_t inputHash) {
  if (bytes.size() < kHashAt + sizeof inputHash + sizeof(std::uint64_t)) return;
  std::memcpy(bytes.data() + kHashAt, &inputHash, sizeof inputHash);
  std::uint64_t hash = 0xcbf29ce484222325ull;
  const std::size_t body = bytes.size() - sizeof hash;
  for (std::size_t i = 0; i < body; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  std::memcpy(bytes.data() + body, &hash, sizeof hash);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  static const qv::NavMeshInput input = fieldWithWall();
  static const std::uint64_t inputHash = qv::hashNavMeshInput(input);
  static const fs::path file =
      fs::temp_directory_path() / ("qv-fuzz-navmesh-" + std::to_string(getpid()) + ".bin");
  std::vector<unsigned char> bytes(data, data + size);
  seal(bytes, inputHash);
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));

  const qv::NavMeshBuildResult read = qv::readNavMeshFile(file, input);
  if (!read) {
    qv::fuzz::check(read.error.rfind("navmesh", 0) == 0, "a refusal says why:", read.error);
    return 0;
  }
  // A mesh that is accepted is used as the game uses it.
  for (float x = -20.0f; x <= 20.0f; x += 5.0f) (void)read.mesh->isOnMesh({x, 0.0f, x / 2});
  (void)read.mesh->polygonCount();
  return 0;
}
