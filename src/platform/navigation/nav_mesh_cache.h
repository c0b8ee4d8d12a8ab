#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/nav_mesh.h"

namespace qv {

// Hands out one built mesh per distinct input (geometry and settings). With a folder, meshes
// also persist across runs as one file per input; a file that cannot be used is rebuilt and
// replaced, and the reason is kept in warnings().
class NavMeshCache {
 public:
  NavMeshCache() = default;
  explicit NavMeshCache(std::filesystem::path folder);

  NavMeshBuildResult get(const NavMeshInput& input);

  std::filesystem::path fileFor(std::uint64_t inputHash) const;
  int buildCount() const { return builds_; }
  const std::vector<std::string>& warnings() const { return warnings_; }

 private:
  std::filesystem::path folder_;
  std::map<std::uint64_t, std::shared_ptr<NavMesh>> meshes_;
  std::vector<std::string> warnings_;
  int builds_ = 0;
};

}  // namespace qv
