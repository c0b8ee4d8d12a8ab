/*
 * Builds tiled Detour navmeshes from level geometry, recreates them from stored tile data, and
 * answers nearest-point, path and on-mesh lookups. build() first has fromTiles() set up an empty
 * mesh with its query, then builds the tiles on several threads and adds them on the calling
 * thread; stored tiles go through the same fromTiles(). A tile's buffer belongs to the Detour mesh
 * once addTile() accepts it and must be freed by hand until then. The lookups share one
 * dtNavMeshQuery whose node pool is working memory, so two threads must not search the same mesh
 * at once, even through const methods.
 */
#include "platform/navigation/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "platform/core/float_math.h"
#include "platform/navigation/recast_tile_builder.h"

namespace qv {
namespace {

// The query filter accepts a polygon only if its flags share a bit with this value, so a polygon
// whose flags are 0 is invisible to every lookup.
constexpr unsigned short kWalkableFlag = 1;
constexpr int kQueryNodes = 2048;
// With 32-bit polygon refs, tile and polygon indices share 22 bits; the rest is the salt.
constexpr int kTileAndPolyBits = 22;
constexpr int kMinPolyBits = 10;
// Serves in isOnMesh() both as the sideways half extent of the search and as the largest
// horizontal gap that still counts as on the mesh.
constexpr float kOnMeshTolerance = 0.01f;
constexpr int kMaxBuildThreads = 8;

// The fewest bits that can number count items: 1 gives 0, 5 gives 3 and 64 gives 6.
int bitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

// Recast constructs some of its objects in whatever its allocator returns, null included, so a
// failed allocation would be a crash inside it; failing as the rest of the program does lets the
// program end with a message. Detour's allocations go the same way.
void* recastAllocateOrThrow(std::size_t size, rcAllocHint) {
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}
void* detourAllocateOrThrow(std::size_t size, dtAllocHint) {
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}

// Runs from the NavMesh constructor, ahead of the Detour allocations in fromTiles() and of the
// worker threads in build(). call_once keeps the process-wide hooks from being set again by later
// meshes.
void installThrowingAllocators() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    rcAllocSetCustom(recastAllocateOrThrow, std::free);
    dtAllocSetCustom(detourAllocateOrThrow, std::free);
  });
}

}  // namespace

void NavMesh::MeshDeleter::operator()(dtNavMesh* mesh) const {
  dtFreeNavMesh(mesh);
}
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const {
  dtFreeNavMeshQuery(query);
}

NavMesh::NavMesh() {
  installThrowingAllocators();
}
// Defined here because unique_ptr needs the complete dtQueryFilter type to delete it. Members go
// in reverse order of declaration, so the query is freed before the mesh it points to.
NavMesh::~NavMesh() = default;

NavMeshBuildResult NavMesh::build(const NavMeshInput& input) {
  detail::RasterGeometry geometry;
  if (std::string error = detail::prepareGeometry(input, geometry); !error.empty()) {
    return {nullptr, std::move(error)};
  }
  const detail::TileGrid grid = detail::tileGridFor(geometry, input.settings);
  const int tileBits = bitsFor(grid.tilesX * grid.tilesZ);
  // 100 tiles need 7 bits, which leaves 15 for polygons, or 32768 per tile; up to 64 tiles the cap
  // of 16 applies. 5000 tiles need 13 bits and leave 9, below the minimum, so the build is
  // refused. The largest grid that passes has 4096 tiles.
  const int polyBits = std::min(16, kTileAndPolyBits - tileBits);
  if (polyBits < kMinPolyBits) {
    return {nullptr, "navmesh: level needs " + std::to_string(grid.tilesX * grid.tilesZ) +
                         " tiles, too many for 32-bit polygon refs; raise tileSize_cells"};
  }

  Layout layout;
  layout.origin = grid.origin;
  layout.tileWidth = grid.tileWidth;
  layout.maxTiles = 1 << tileBits;
  layout.maxPolysPerTile = 1 << polyBits;

  std::vector<TileBlob> none;
  // An empty mesh is set up before the costly tile work, so a layout Detour refuses fails early.
  // The query keeps a pointer to the mesh, so it sees the tiles added further down.
  NavMeshBuildResult result = fromTiles(layout, none, input.settings, hashNavMeshInput(input));
  if (!result) return result;
  dtNavMesh& nav = *result.mesh->mesh_;

  const int tileTotal = grid.tilesX * grid.tilesZ;
  std::vector<detail::TileBuild> tiles(static_cast<std::size_t>(tileTotal));
  // Tiles are independent, so they are built side by side; each lands in its own slot and they
  // are added in a fixed order, which keeps the mesh identical from run to run.
  std::atomic<int> nextTile{0};
  // An exception (memory running out) must not leave a helper thread, which would end the
  // program on the spot: the first is kept, the other workers stop, and it is thrown here.
  std::mutex failing;
  std::exception_ptr failure;
  const auto work = [&] {
    try {
      // Each worker has its own scratch and reuses it for all the tiles it takes.
      detail::TileScratch scratch;
      // The atomic increment hands each index to exactly one worker, so the writes into tiles need
      // no lock. Indices run row by row: with tilesX 4, t = 6 is tile x 2, z 1.
      for (int t = nextTile++; t < tileTotal; t = nextTile++) {
        tiles[static_cast<std::size_t>(t)] =
            detail::buildTile(geometry, input.settings, grid, t % grid.tilesX, t / grid.tilesX,
                              layout.maxPolysPerTile, scratch);
      }
    } catch (...) {
      // Moving the counter to the end makes every later claim fail the loop test; a worker in the
      // middle of a tile still finishes it.
      nextTile = tileTotal;
      const std::lock_guard<std::mutex> lock(failing);
      if (!failure) failure = std::current_exception();
    }
  };
  // hardware_concurrency() may return 0 when the count is unknown, and the clamp turns that into
  // one worker.
  const int workers =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxBuildThreads);
  std::vector<std::thread> helpers;
  // Starts at 1 because the calling thread is a worker too: 3 tiles on 8 cores start two helpers.
  for (int i = 1; i < std::min(workers, tileTotal); ++i) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the rest is built on this one
    }
  }
  work();
  // The helpers use this function's locals by reference, so all must be joined before it returns
  // or throws. After the joins, failure and tiles can be read without the lock.
  for (std::thread& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);

  int polygons = 0;
  std::string error;
  for (int t = 0; t < tileTotal; ++t) {
    detail::TileBuild& tile = tiles[static_cast<std::size_t>(t)];
    if (!tile.data) {
      // A tile with neither data nor an error leaves error empty and is simply skipped. Otherwise
      // the first error is the one reported.
      if (error.empty()) error = std::move(tile.error);
      continue;
    }
    // DT_TILE_FREE_DATA hands the buffer to the mesh, but only if addTile() succeeds. After a
    // first error no more tiles are added, yet the loop runs on so that the remaining buffers
    // reach dtFree() below.
    if (error.empty() &&
        dtStatusSucceed(nav.addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      polygons += tile.polygons;
      continue;
    }
    dtFree(tile.data);
    if (error.empty()) {
      error = "navmesh: tile " + std::to_string(t % grid.tilesX) + "," +
              std::to_string(t / grid.tilesX) + " was rejected by Detour";
    }
  }
  if (!error.empty()) return {nullptr, std::move(error)};
  if (polygons == 0) {
    return {nullptr,
            "navmesh: nothing is walkable after carving obstacles and keeping agentRadius clear"};
  }
  return result;
}

NavMeshBuildResult NavMesh::fromTiles(const Layout& layout, const std::vector<TileBlob>& tiles,
                                      const NavMeshSettings& settings, std::uint64_t inputHash) {
  // The constructor is private, which rules out make_shared. Each early return below drops this
  // pointer and with it whatever was set up so far.
  std::shared_ptr<NavMesh> mesh(new NavMesh());
  mesh->settings_ = settings;
  mesh->layout_ = layout;
  mesh->inputHash_ = inputHash;
  mesh->mesh_.reset(dtAllocNavMesh());
  mesh->query_.reset(dtAllocNavMeshQuery());
  mesh->filter_ = std::make_unique<dtQueryFilter>();
  mesh->filter_->setIncludeFlags(kWalkableFlag);
  mesh->filter_->setExcludeFlags(0);

  dtNavMeshParams params{};
  params.orig[0] = layout.origin.x;
  params.orig[1] = layout.origin.y;
  params.orig[2] = layout.origin.z;
  params.tileWidth = layout.tileWidth;
  // Detour's tileHeight is the tile's size along Z, not its vertical extent, so the tiles are
  // square.
  params.tileHeight = layout.tileWidth;
  params.maxTiles = layout.maxTiles;
  params.maxPolys = layout.maxPolysPerTile;
  if (!mesh->mesh_ || !mesh->query_ || dtStatusFailed(mesh->mesh_->init(&params))) {
    return {nullptr, "navmesh: Detour could not set up a mesh of " +
                         std::to_string(layout.maxTiles) + " tiles"};
  }
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const std::vector<unsigned char>& blob = tiles[i].data;
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(blob.size()), DT_ALLOC_PERM));
    if (!data) return {nullptr, "navmesh: out of memory loading tile " + std::to_string(i)};
    // The mesh frees its tiles with dtFree() and writes links between polygons into their data, so
    // it gets a copy of its own and the caller's blob stays unchanged.
    std::memcpy(data, blob.data(), blob.size());
    if (dtStatusFailed(mesh->mesh_->addTile(data, static_cast<int>(blob.size()), DT_TILE_FREE_DATA,
                                            0, nullptr))) {
      dtFree(data);
      return {nullptr, "navmesh: stored tile " + std::to_string(i) + " was rejected by Detour"};
    }
  }
  if (dtStatusFailed(mesh->query_->init(mesh->mesh_.get(), kQueryNodes))) {
    return {nullptr, "navmesh: Detour could not set up its query"};
  }
  return {std::move(mesh), {}};
}

std::vector<NavMesh::TileBlob> NavMesh::tileBlobs() const {
  std::vector<TileBlob> blobs;
  const dtNavMesh& nav = *mesh_;
  for (int i = 0; i < nav.getMaxTiles(); ++i) {
    const dtMeshTile* tile = nav.getTile(i);
    // getMaxTiles() counts slots, not tiles: a 100-tile level has 128 slots, and those without a
    // header are unused.
    if (!tile || !tile->header || tile->dataSize <= 0) continue;
    blobs.push_back({std::vector<unsigned char>(tile->data, tile->data + tile->dataSize)});
  }
  return blobs;
}

int NavMesh::tileCount() const {
  int count = 0;
  const dtNavMesh& nav = *mesh_;
  for (int i = 0; i < nav.getMaxTiles(); ++i) {
    const dtMeshTile* tile = nav.getTile(i);
    if (tile && tile->header) ++count;
  }
  return count;
}

int NavMesh::polygonCount() const {
  int count = 0;
  const dtNavMesh& nav = *mesh_;
  for (int i = 0; i < nav.getMaxTiles(); ++i) {
    const dtMeshTile* tile = nav.getTile(i);
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

std::optional<glm::vec3> NavMesh::nearestPoint(const glm::vec3& position,
                                               const glm::vec3& halfExtents) const {
  dtPolyRef ref = 0;
  float point[3];
  const float centre[3] = {position.x, position.y, position.z};
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  // Detour reports success with a ref of 0 when the box holds no polygon, and point is then left
  // unset, so both are checked.
  if (dtStatusFailed(query_->findNearestPoly(centre, extents, filter_.get(), &ref, point)) ||
      ref == 0) {
    return std::nullopt;
  }
  return glm::vec3(point[0], point[1], point[2]);
}

int NavMesh::findPath(const glm::vec3& from, const glm::vec3& to, std::span<glm::vec3> corners,
                      const glm::vec3& halfExtents) const {
  // Long enough for any path across a level; a longer one ends at its last reachable polygon.
  constexpr int kMaxPathPolys = 256;
  // Bounds the result whatever the size of the caller's span. The buffers live on the stack, which
  // is what keeps the call free of allocations.
  constexpr int kMaxCorners = 32;
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  const float start[3] = {from.x, from.y, from.z};
  const float goal[3] = {to.x, to.y, to.z};
  dtPolyRef startRef = 0, goalRef = 0;
  float startPoint[3], goalPoint[3];
  if (dtStatusFailed(
          query_->findNearestPoly(start, extents, filter_.get(), &startRef, startPoint)) ||
      dtStatusFailed(query_->findNearestPoly(goal, extents, filter_.get(), &goalRef, goalPoint)) ||
      startRef == 0 || goalRef == 0) {
    return 0;
  }
  dtPolyRef polys[kMaxPathPolys];
  int polyCount = 0;
  if (dtStatusFailed(query_->findPath(startRef, goalRef, startPoint, goalPoint, filter_.get(),
                                      polys, &polyCount, kMaxPathPolys)) ||
      polyCount == 0) {
    return 0;
  }
  // A partial path ends at the polygon closest to the goal: walk to the nearest point of it.
  if (polys[polyCount - 1] != goalRef) {
    // Measured from the requested goal, not from its snapped point, and replaces goalPoint so that
    // the straight path ends on the last polygon actually reached.
    query_->closestPointOnPoly(polys[polyCount - 1], goal, goalPoint, nullptr);
  }
  float straight[kMaxCorners * 3];
  int cornerCount = 0;
  if (dtStatusFailed(query_->findStraightPath(startPoint, goalPoint, polys, polyCount, straight,
                                              nullptr, nullptr, &cornerCount, kMaxCorners))) {
    return 0;
  }
  // The first corner is the snapped start point. With 7 corners and room for 5, the first 5 are
  // written; an empty span gives 0.
  const int written = std::min(cornerCount, static_cast<int>(corners.size()));
  for (int i = 0; i < written; ++i)
    corners[i] = {straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]};
  return written;
}

bool NavMesh::isOnMesh(const glm::vec3& position, float maxVerticalDistance) const {
  dtPolyRef ref = 0;
  float point[3];
  const float centre[3] = {position.x, position.y, position.z};
  // A thin column, so that mesh beside the point is mostly left out. Detour selects polygons by
  // their bounding boxes, so the nearest point may still lie outside it, hence the distance test
  // at the end.
  const float extents[3] = {kOnMeshTolerance, maxVerticalDistance, kOnMeshTolerance};
  if (dtStatusFailed(query_->findNearestPoly(centre, extents, filter_.get(), &ref, point)) ||
      ref == 0) {
    return false;
  }
  // Measured rather than taken from Detour's over-polygon flag, so points on an edge count.
  return fmath::hypot(point[0] - position.x, point[2] - position.z) <= kOnMeshTolerance &&
         std::abs(point[1] - position.y) <= maxVerticalDistance;
}

}  // namespace qv
