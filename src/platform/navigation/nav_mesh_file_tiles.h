#pragma once

#include <string>
#include <vector>

#include "platform/navigation/nav_mesh.h"

namespace qv {

// Detour trusts the counts and indices inside a tile and reads wherever they point. A stored
// tile is a file's content, so before Detour sees it every count is checked against the tile's
// size and every index against the array it indexes. Each returns what is wrong, or "".
std::string checkStoredLayout(const NavMesh::Layout& layout);
std::string checkStoredTile(const std::vector<unsigned char>& tile, const NavMesh::Layout& layout);

}  // namespace qv
