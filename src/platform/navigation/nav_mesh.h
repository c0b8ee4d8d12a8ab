#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/navigation/nav_mesh_input.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace qv {

class NavMesh;

struct NavMeshBuildResult {
  std::shared_ptr<NavMesh> mesh;  // empty on failure
  std::string error;              // "navmesh: ..." when mesh is empty

  explicit operator bool() const { return mesh != nullptr; }
};

// A tiled Detour navmesh plus a query object for point lookups. Shared between crowds; all use
// happens on the main thread.
class NavMesh {
 public:
  static constexpr glm::vec3 kDefaultSearchExtents{2.0f, 4.0f, 2.0f};

  static NavMeshBuildResult build(const NavMeshInput& input);

  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The closest point of the walkable surface inside the box of the given half extents.
  std::optional<glm::vec3> nearestPoint(const glm::vec3& position,
                                        const glm::vec3& halfExtents = kDefaultSearchExtents) const;
  // True when the point lies over the walkable surface (edges included) and within
  // maxVerticalDistance of it.
  bool isOnMesh(const glm::vec3& position, float maxVerticalDistance = 0.5f) const;
  // The corners of the shortest walkable path between the mesh points nearest `from` and `to`,
  // in order, the last the end of the path (short of `to` when it cannot be reached), at most
  // corners.size() of them. Returns how many were written: 0 when either end is off the mesh.
  // Allocates nothing.
  int findPath(const glm::vec3& from, const glm::vec3& to, std::span<glm::vec3> corners,
               const glm::vec3& halfExtents = kDefaultSearchExtents) const;

  const NavMeshSettings& settings() const { return settings_; }
  std::uint64_t inputHash() const { return inputHash_; }
  int tileCount() const;
  int polygonCount() const;

  // Each tile's raw Detour data, in the form the cache file stores.
  struct TileBlob {
    std::vector<unsigned char> data;
  };
  struct Layout {
    glm::vec3 origin{0.0f};
    float tileWidth = 0.0f;
    int maxTiles = 0;
    int maxPolysPerTile = 0;
  };
  std::vector<TileBlob> tileBlobs() const;
  const Layout& layout() const { return layout_; }
  // Rebuilds a mesh from stored tiles; fails if Detour rejects any of them.
  static NavMeshBuildResult fromTiles(const Layout& layout, const std::vector<TileBlob>& tiles,
                                      const NavMeshSettings& settings, std::uint64_t inputHash);

 private:
  friend class NavCrowd;

  NavMesh();
  dtNavMesh& detourMesh() const { return *mesh_; }
  const dtQueryFilter& walkableFilter() const { return *filter_; }

  struct MeshDeleter {
    void operator()(dtNavMesh* mesh) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const;
  };

  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtQueryFilter> filter_;
  NavMeshSettings settings_;
  Layout layout_;
  std::uint64_t inputHash_ = 0;
};

}  // namespace qv
