#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/navigation/nav_mesh.h"

namespace qv {

// A built navmesh on disk: a versioned header, the Detour tiles, and a checksum over all of it,
// so a truncated or damaged file is recognised instead of being handed to Detour.
std::string writeNavMeshFile(const std::filesystem::path& path, const NavMesh& mesh);

// Fails with a message when the file is missing, damaged, from another format version, or was
// built from different input.
NavMeshBuildResult readNavMeshFile(const std::filesystem::path& path, const NavMeshInput& input);

}  // namespace qv
