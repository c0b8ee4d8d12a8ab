/*
 * Looks a mesh up by its input hash in memory, then in the folder's file, and builds it only when
 * both miss. A mesh read or built is kept in memory, and a built one is also written to the
 * folder. Failed builds are not remembered, so asking again repeats and counts them.
 */
#include "platform/navigation/nav_mesh_cache.h"

#include <cstdio>
#include <system_error>

#include "platform/navigation/nav_mesh_file.h"

namespace qv {

NavMeshCache::NavMeshCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path NavMeshCache::fileFor(std::uint64_t inputHash) const {
  char name[32];
  std::snprintf(name, sizeof(name), "navmesh-%016llx.bin",
                static_cast<unsigned long long>(inputHash));
  return folder_ / name;
}

NavMeshBuildResult NavMeshCache::get(const NavMeshInput& input) {
  const std::uint64_t hash = hashNavMeshInput(input);
  if (const auto found = meshes_.find(hash); found != meshes_.end()) return {found->second, {}};

  const std::filesystem::path file = folder_.empty() ? std::filesystem::path() : fileFor(hash);
  std::error_code error;
  if (!file.empty() && std::filesystem::exists(file, error)) {
    NavMeshBuildResult stored = readNavMeshFile(file, input);
    if (stored) {
      meshes_.emplace(hash, stored.mesh);
      return stored;
    }
    warnings_.push_back(stored.error + "; rebuilding");
  }

  NavMeshBuildResult built = NavMesh::build(input);
  ++builds_;
  if (!built) return built;
  meshes_.emplace(hash, built.mesh);
  if (!file.empty()) {
    // The error code is not looked at: without the folder the write below fails and leaves the
    // warning.
    std::filesystem::create_directories(folder_, error);
    if (std::string e = writeNavMeshFile(file, *built.mesh); !e.empty()) warnings_.push_back(e);
  }
  return built;
}

}  // namespace qv
