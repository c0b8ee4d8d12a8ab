#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/navigation/nav_mesh_input.h"

namespace qv::detail {

// The input checked and flattened into the arrays Recast rasterises: walkable triangles first,
// then obstacles, so that where an obstacle merges with the ground below it the obstacle's
// unwalkable area wins and its top never turns into a roof island.
struct RasterGeometry {
  std::vector<float> vertices;  // xyz
  std::vector<int> triangles;   // three vertex indices each
  std::vector<unsigned char> areas;
  std::vector<float> bounds;        // per triangle: minX, minZ, maxX, maxZ
  std::size_t groundTriangles = 0;  // the rest are obstacles
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
};

// Empty string when the input is usable, otherwise what is wrong and where.
std::string prepareGeometry(const NavMeshInput& input, RasterGeometry& out);

struct TileGrid {
  glm::vec3 origin{0.0f};
  float tileWidth = 0.0f;
  int tilesX = 0;
  int tilesZ = 0;
};
TileGrid tileGridFor(const RasterGeometry& geometry, const NavMeshSettings& settings);

struct TileBuild {
  unsigned char* data = nullptr;  // allocated by Detour (dtAlloc), owned by the caller
  int size = 0;
  int polygons = 0;
  std::string error;
};

// The triangles that touch one tile, kept between tiles so their storage is reused.
struct TileScratch {
  std::vector<int> triangles;
  std::vector<unsigned char> areas;
};

// Builds one tile's Detour data. An empty tile (nothing walkable) has no data and no error.
TileBuild buildTile(const RasterGeometry& geometry, const NavMeshSettings& settings,
                    const TileGrid& grid, int tileX, int tileZ, int maxPolysPerTile,
                    TileScratch& scratch);

}  // namespace qv::detail
