/*
 * Turns raw triangles into Detour tile data, one square tile at a time. prepareGeometry runs
 * first: it rejects bad settings and indices, flattens ground and obstacles into one
 * RasterGeometry and works out its bounds, which tileGridFor then cuts into tiles. buildTile reads
 * that geometry and grid and runs Recast's stages in sequence, from voxels through regions and
 * contours to polygons. Only prepareGeometry checks the input; the later functions divide and
 * index without checking again.
 */
#include "platform/navigation/recast_tile_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <memory>

#include "platform/core/float_math.h"

namespace qv::detail {
namespace {

constexpr unsigned short kWalkableFlag = 1;
constexpr int kVerticesPerPolygon = 6;

// Keeps the first error Recast reports so a failed build can say why.
class ErrorContext : public rcContext {
 public:
  ErrorContext() : rcContext(true) { enableTimer(false); }
  const std::string& firstError() const { return error_; }

 protected:
  void doLog(const rcLogCategory category, const char* message, const int) override {
    if (category == RC_LOG_ERROR && error_.empty()) error_ = message;
  }

 private:
  std::string error_;
};

// One deleter with an overload per Recast type, so an early return in buildTile or
// addObstacleColumns frees whatever was allocated up to then.
struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// Empty arrays pass, which lets input without obstacles through. 7 indices fail the first test;
// index 4 among 4 vertices fails the last, as 3 is the highest valid one.
std::string checkTriangles(const char* what, const std::vector<glm::vec3>& vertices,
                           const std::vector<std::uint32_t>& indices) {
  if (indices.size() % 3 != 0) {
    return std::string("navmesh: ") + what + " index count " + std::to_string(indices.size()) +
           " is not a multiple of 3";
  }
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const glm::vec3& v = vertices[i];
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      return std::string("navmesh: ") + what + " vertex " + std::to_string(i) + " is not finite";
    }
  }
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] >= vertices.size()) {
      return std::string("navmesh: ") + what + " index " + std::to_string(i) +
             " refers to vertex " + std::to_string(indices[i]) + " of " +
             std::to_string(vertices.size());
    }
  }
  return {};
}

std::string checkSettings(const NavMeshSettings& s) {
  struct Limit {
    const char* name;
    float value;
    float min;
    float max;
  };
  const Limit limits[] = {
      {"cellSize", s.cellSize, 0.01f, 10.0f},
      {"cellHeight", s.cellHeight, 0.01f, 10.0f},
      {"agentRadius", s.agentRadius, 0.0f, 50.0f},
      {"agentHeight", s.agentHeight, 0.01f, 100.0f},
      {"agentMaxClimb", s.agentMaxClimb, 0.0f, 100.0f},
      {"agentMaxSlope_deg", s.agentMaxSlope_deg, 0.0f, 89.9f},
      {"regionMinSize", s.regionMinSize, 0.0f, 1000.0f},
      {"regionMergeSize", s.regionMergeSize, 0.0f, 1000.0f},
      {"edgeMaxLength", s.edgeMaxLength, 0.0f, 1000.0f},
      {"edgeMaxError", s.edgeMaxError, 0.1f, 100.0f},
      {"detailSampleDistance", s.detailSampleDistance, 0.0f, 1000.0f},
      {"detailSampleMaxError", s.detailSampleMaxError, 0.0f, 1000.0f},
  };
  for (const Limit& l : limits) {
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // rejected too.
    if (!(l.value >= l.min && l.value <= l.max)) {
      return std::string("navmesh: setting ") + l.name + " = " + std::to_string(l.value) +
             " is outside " + std::to_string(l.min) + " .. " + std::to_string(l.max);
    }
  }
  if (s.tileSize_cells < 16 || s.tileSize_cells > 1024) {
    return "navmesh: setting tileSize_cells = " + std::to_string(s.tileSize_cells) +
           " is outside 16 .. 1024";
  }
  return {};
}

// The triangle, area and bounds arrays grow in step: each triangle owns three indices, one area
// and four bounds. The indices must already have passed checkTriangles.
void appendTriangles(const std::vector<glm::vec3>& vertices,
                     const std::vector<std::uint32_t>& indices, bool walkable, float minNormalY,
                     RasterGeometry& out) {
  // Indices are local to their own mesh and must be shifted past the vertices already stored:
  // after 4 walkable vertices, obstacle index 2 becomes 6.
  const int base = static_cast<int>(out.vertices.size() / 3);
  for (const glm::vec3& v : vertices) out.vertices.insert(out.vertices.end(), {v.x, v.y, v.z});
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const glm::vec3& a = vertices[indices[t]];
    const glm::vec3& b = vertices[indices[t + 1]];
    const glm::vec3& c = vertices[indices[t + 2]];
    unsigned char area = RC_NULL_AREA;
    if (walkable) {
      const glm::vec3 n = glm::cross(b - a, c - a);
      // A zero-area triangle has a zero normal, so the length is tested before the division. With
      // a 45 degree limit minNormalY is about 0.707: a 30 degree slope gives 0.866 and passes, a
      // 60 degree one gives 0.5 and does not.
      const float length = glm::length(n);
      // Either winding counts: the ground may come from any modelling convention.
      if (length > 0.0f && std::abs(n.y) / length >= minNormalY) area = RC_WALKABLE_AREA;
    }
    for (std::size_t k = 0; k < 3; ++k)
      out.triangles.push_back(base + static_cast<int>(indices[t + k]));
    out.areas.push_back(area);
    out.bounds.insert(out.bounds.end(), {std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}),
                                         std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z})});
  }
}

// Rasterising a mesh only marks its surfaces, so a box would leave walkable floor inside it.
// Each column an obstacle touches is filled solid from the bottom of the heightfield to the
// obstacle's highest surface there; merged with the ground below it the column takes the
// obstacle's unwalkable area.
bool addObstacleColumns(rcContext& ctx, const float* vertices, int vertexCount,
                        const int* triangles, const unsigned char* areas, int triangleCount,
                        int walkableClimb, rcHeightfield& solid) {
  // A separate field keeps obstacle spans apart from the ground's. It takes its size, bounds and
  // cell sizes from solid, so a column index and a span height mean the same in both.
  RecastPtr<rcHeightfield> surfaces(rcAllocHeightfield());
  if (!surfaces ||
      !rcCreateHeightfield(&ctx, *surfaces, solid.width, solid.height, solid.bmin, solid.bmax,
                           solid.cs, solid.ch) ||
      !rcRasterizeTriangles(&ctx, vertices, vertexCount, triangles, areas, triangleCount, *surfaces,
                            walkableClimb)) {
    return false;
  }
  for (int z = 0; z < solid.height; ++z) {
    for (int x = 0; x < solid.width; ++x) {
      unsigned int top = 0;
      bool any = false;
      // A column can hold several spans, such as a box's bottom and top faces; with smax 12 and 30
      // it is filled from 0 to 30.
      for (const rcSpan* span = surfaces->spans[x + z * solid.width]; span; span = span->next) {
        top = std::max(top, static_cast<unsigned int>(span->smax));
        any = true;
      }
      if (any && !rcAddSpan(&ctx, solid, x, z, 0, static_cast<unsigned short>(top), RC_NULL_AREA,
                            walkableClimb)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// The checks come before out is touched, so a failure there leaves it as it was. If no triangle
// passes the slope test, out has already been overwritten and holds triangles without overall
// bounds.
std::string prepareGeometry(const NavMeshInput& input, RasterGeometry& out) {
  if (std::string e = checkSettings(input.settings); !e.empty()) return e;
  if (input.walkableIndices.empty()) return "navmesh: no walkable triangles";
  if (std::string e = checkTriangles("walkable", input.walkableVertices, input.walkableIndices);
      !e.empty()) {
    return e;
  }
  if (std::string e = checkTriangles("obstacle", input.obstacleVertices, input.obstacleIndices);
      !e.empty()) {
    return e;
  }

  out = RasterGeometry{};
  const float minNormalY = fmath::cos(glm::radians(input.settings.agentMaxSlope_deg));
  appendTriangles(input.walkableVertices, input.walkableIndices, true, minNormalY, out);
  const auto walkableCount = out.areas.size();
  // There is one area per triangle, so this is also the index of the first obstacle triangle,
  // which buildTile uses to tell the two apart.
  out.groundTriangles = walkableCount;
  appendTriangles(input.obstacleVertices, input.obstacleIndices, false, minNormalY, out);

  bool any = false;
  glm::vec3 lo(0.0f), hi(0.0f);
  float minY = 0.0f, maxY = 0.0f;
  for (std::size_t t = 0; t < out.areas.size(); ++t) {
    for (int k = 0; k < 3; ++k) {
      const float* v = &out.vertices[3 * static_cast<std::size_t>(out.triangles[3 * t + k])];
      const bool first = t == 0 && k == 0;
      minY = first ? v[1] : std::min(minY, v[1]);
      maxY = first ? v[1] : std::max(maxY, v[1]);
      // The heights above take in every triangle, but the horizontal extent grows only with
      // walkable ground, so an obstacle lying outside it adds no tiles.
      if (t >= walkableCount || out.areas[t] != RC_WALKABLE_AREA) continue;
      const glm::vec3 p(v[0], v[1], v[2]);
      lo = any ? glm::min(lo, p) : p;
      hi = any ? glm::max(hi, p) : p;
      any = true;
    }
  }
  if (!any) {
    return "navmesh: no walkable triangle is flatter than " +
           std::to_string(input.settings.agentMaxSlope_deg) + " degrees";
  }
  // The height range covers obstacles too: spans above it would be clipped away and stop blocking.
  out.min = glm::vec3(lo.x, minY - 1.0f, lo.z);
  out.max = glm::vec3(hi.x, maxY + input.settings.agentHeight + 1.0f, hi.z);
  return {};
}

// Counts are rounded up, so the last tile may reach past the geometry. With the defaults a tile is
// 128 * 0.3 = 38.4 units wide, and an extent of 100 needs 2.6, so 3 tiles.
TileGrid tileGridFor(const RasterGeometry& geometry, const NavMeshSettings& settings) {
  TileGrid grid;
  grid.origin = geometry.min;
  grid.tileWidth = static_cast<float>(settings.tileSize_cells) * settings.cellSize;
  const auto tiles = [&](float extent) {
    return std::max(1, static_cast<int>(std::ceil(extent / grid.tileWidth)));
  };
  grid.tilesX = tiles(geometry.max.x - geometry.min.x);
  grid.tilesZ = tiles(geometry.max.z - geometry.min.z);
  return grid;
}

// Ends with data and a polygon count, with an error, or with neither for an empty tile. Only the
// last step sets data, so earlier returns leave the caller nothing to free.
TileBuild buildTile(const RasterGeometry& geometry, const NavMeshSettings& s, const TileGrid& grid,
                    int tileX, int tileZ, int maxPolysPerTile, TileScratch& scratch) {
  TileBuild result;
  ErrorContext ctx;
  const auto fail = [&](const char* step) {
    result.error = "navmesh: tile " + std::to_string(tileX) + "," + std::to_string(tileZ) + ": " +
                   step + " failed" + (ctx.firstError().empty() ? "" : ": " + ctx.firstError());
    return result;
  };

  // Headroom and clearance round up and climb rounds down, so rounding errs against the agent. The
  // defaults give 10, 2 and 2 cells for height, climb and radius, hence a border of 5 and a grid
  // 138 cells wide.
  const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  const int walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  const int border = walkableRadius + 3;
  const int size = s.tileSize_cells + 2 * border;

  // The grid reaches one border past the tile on each side; without it, erosion would eat into the
  // ground at every tile seam. Height starts at geometry.min.y in each tile, so neighbours
  // quantise heights alike.
  float bmin[3] = {grid.origin.x + tileX * grid.tileWidth - border * s.cellSize, geometry.min.y,
                   grid.origin.z + tileZ * grid.tileWidth - border * s.cellSize};
  float bmax[3] = {bmin[0] + size * s.cellSize, geometry.max.y, bmin[2] + size * s.cellSize};

  std::vector<int>& triangles = scratch.triangles;
  std::vector<unsigned char>& areas = scratch.areas;
  triangles.clear();
  areas.clear();
  const std::size_t triangleCount = geometry.areas.size();
  int groundCount = 0;
  for (std::size_t t = 0; t < triangleCount; ++t) {
    const float* b = &geometry.bounds[4 * t];
    // Tests against the padded bounds because a wall just outside the tile must still erode ground
    // inside it. A triangle that merely touches the edge is kept.
    if (b[2] < bmin[0] || b[0] > bmax[0] || b[3] < bmin[2] || b[1] > bmax[2]) continue;
    triangles.insert(triangles.end(), &geometry.triangles[3 * t], &geometry.triangles[3 * t] + 3);
    areas.push_back(geometry.areas[t]);
    if (t < geometry.groundTriangles) ++groundCount;
  }
  if (areas.empty()) return result;

  const int vertexCount = static_cast<int>(geometry.vertices.size() / 3);
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid ||
      !rcCreateHeightfield(&ctx, *solid, size, size, bmin, bmax, s.cellSize, s.cellHeight) ||
      !rcRasterizeTriangles(&ctx, geometry.vertices.data(), vertexCount, triangles.data(),
                            areas.data(), groundCount, *solid, walkableClimb)) {
    return fail("rasterise ground");
  }
  // The filter above kept the order, so obstacles start at groundCount. Without this test a tile
  // with no obstacles would index past the end of both arrays.
  if (groundCount < static_cast<int>(areas.size()) &&
      !addObstacleColumns(ctx, geometry.vertices.data(), vertexCount, &triangles[3 * groundCount],
                          &areas[groundCount], static_cast<int>(areas.size()) - groundCount,
                          walkableClimb, *solid)) {
    return fail("rasterise obstacles");
  }
  // The order matters: this pass can make a span walkable when it lies within climbing reach of
  // the walkable one below, and after the ledge filter it would undo that filter's work.
  rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
  if (!compact ||
      !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *compact)) {
    return fail("compact heightfield");
  }
  solid.reset();
  // Must come before the distance field and the regions, since both are derived from the areas it
  // shrinks.
  if (!rcErodeWalkableArea(&ctx, walkableRadius, *compact)) return fail("erosion");
  if (!rcBuildDistanceField(&ctx, *compact)) return fail("distance field");
  // Recast takes region limits as areas in cells, while the settings give a side length: 8 becomes
  // 64 and 20 becomes 400.
  const auto square = [](float cells) { return static_cast<int>(cells * cells); };
  if (!rcBuildRegions(&ctx, *compact, border, square(s.regionMinSize), square(s.regionMergeSize))) {
    return fail("regions");
  }

  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  // edgeMaxError is already in cells, but edgeMaxLength is in world units: 12 / 0.3 gives 40
  // cells.
  if (!contours || !rcBuildContours(&ctx, *compact, s.edgeMaxError,
                                    static_cast<int>(s.edgeMaxLength / s.cellSize), *contours)) {
    return fail("contours");
  }
  if (contours->nconts == 0) return result;

  RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, kVerticesPerPolygon, *polys)) {
    return fail("polygon mesh");
  }
  if (polys->npolys == 0) return result;
  // Detour indexes a tile's vertices with 16 bits. Testing here yields a message with the counts
  // instead of a bare failure later.
  if (polys->nverts >= 0xffff || polys->npolys > maxPolysPerTile) {
    result.error = "navmesh: tile " + std::to_string(tileX) + "," + std::to_string(tileZ) +
                   " has " + std::to_string(polys->npolys) + " polygons and " +
                   std::to_string(polys->nverts) + " vertices; lower tileSize_cells";
    return result;
  }
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, s.detailSampleDistance * s.cellSize,
                                        s.detailSampleMaxError * s.cellHeight, *detail)) {
    return fail("detail mesh");
  }

  // Detour's default filter excludes polygons without flags, so every walkable one gets one.
  for (int i = 0; i < polys->npolys; ++i) {
    polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.tileX = tileX;
  params.tileY = tileZ;
  params.tileLayer = 0;
  // Recast took the border off these bounds when it built the contours, so adjacent tiles meet
  // edge to edge.
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  params.cs = s.cellSize;
  params.ch = s.cellHeight;
  params.buildBvTree = true;
  // Detour copies the arrays into one block of its own, so the Recast meshes can be freed on
  // return while result.data lives on.
  if (!dtCreateNavMeshData(&params, &result.data, &result.size)) return fail("detour tile data");
  result.polygons = polys->npolys;
  return result;
}

}  // namespace qv::detail
