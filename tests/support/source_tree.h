#pragma once

#include <cstdlib>
#include <filesystem>

namespace qv::test {

// The shipped assets of the source tree the tests run from: ctest sets QV_SOURCE_DIR; a test
// program started by hand from the tree's root finds them too.
inline std::filesystem::path sourceAssets() {
  const char* root = std::getenv("QV_SOURCE_DIR");
  return std::filesystem::path(root ? root : ".") / "assets";
}

}  // namespace qv::test
