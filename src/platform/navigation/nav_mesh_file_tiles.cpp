/*
 * Checks a mesh layout and a tile's raw bytes and returns the first problem as text, or an empty
 * string when nothing is found wrong. A tile is judged from the outside in: header size and magic,
 * then the counts, then whether the arrays they imply fit into the buffer, and last the contents
 * of those arrays. The later checks read at offsets derived from the counts without testing bounds
 * themselves, so they depend on the earlier steps having passed.
 */
#include "platform/navigation/nav_mesh_file_tiles.h"

#include <DetourNavMesh.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace qv {
namespace {

// Mirrors the limits the builder uses for 32-bit polygon references.
constexpr int kTileAndPolyBits = 22;
constexpr int kMinPolyBits = 10;
constexpr int kMaxPolyBits = 16;
// Far beyond any level; squared distances of coordinates within it stay finite, which Detour's
// nearest-point search needs (it takes its first edge from a comparison with FLT_MAX).
constexpr float kMaxCoordinate = 1e6f;

bool usable(float v) {
  return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}

// Rounds up to the next multiple of 4: 5 becomes 8, while 8 stays 8.
std::uint64_t align4(std::uint64_t bytes) {
  return (bytes + 3) & ~std::uint64_t{3};
}

// The parts of a tile, in Detour's order, each 4-byte aligned.
struct TileParts {
  std::uint64_t header, verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree,
      offMeshCons;
  std::uint64_t total() const {
    return header + verts + polys + links + detailMeshes + detailVerts + detailTris + bvTree +
           offMeshCons;
  }
};

// Expects counts already known to be non-negative, since the cast would turn -1 into a huge size.
// Working in 64 bits keeps even the largest int counts from wrapping the sum. For 5 vertices the
// part is 4 * 3 * 5 = 60 bytes.
TileParts partsOf(const dtMeshHeader& h) {
  const auto n = [](int count) { return static_cast<std::uint64_t>(count); };
  return {align4(sizeof(dtMeshHeader)),
          align4(sizeof(float) * 3 * n(h.vertCount)),
          align4(sizeof(dtPoly) * n(h.polyCount)),
          align4(sizeof(dtLink) * n(h.maxLinkCount)),
          align4(sizeof(dtPolyDetail) * n(h.detailMeshCount)),
          align4(sizeof(float) * 3 * n(h.detailVertCount)),
          align4(4 * n(h.detailTriCount)),
          align4(sizeof(dtBVNode) * n(h.bvNodeCount)),
          align4(sizeof(dtOffMeshConnection) * n(h.offMeshConCount))};
}

// Copies the bytes out because a cast pointer into a byte buffer would break aliasing and possibly
// alignment rules. The caller must have made sure that offset + sizeof(T) lies within the tile.
template <typename T>
T readAt(const std::vector<unsigned char>& tile, std::uint64_t offset) {
  T value;
  std::memcpy(&value, tile.data() + offset, sizeof(T));
  return value;
}

std::string checkCoordinates(const std::vector<unsigned char>& tile, std::uint64_t at, int count,
                             const char* what) {
  for (std::uint64_t i = 0; i < 3 * static_cast<std::uint64_t>(count); ++i) {
    if (!usable(readAt<float>(tile, at + sizeof(float) * i))) {
      return std::string(what) + " " + std::to_string(i / 3) + " lies nowhere a level can be";
    }
  }
  return {};
}

std::string checkPolys(const std::vector<unsigned char>& tile, const dtMeshHeader& h,
                       std::uint64_t at) {
  for (int i = 0; i < h.polyCount; ++i) {
    const auto poly = readAt<dtPoly>(tile, at + sizeof(dtPoly) * static_cast<std::uint64_t>(i));
    // Off-mesh connections sit at the end of the polygon array: with 10 polygons and offMeshBase
    // 8, polygons 8 and 9 must have that type and 0 to 7 must not.
    const bool offMesh = i >= h.offMeshBase;
    if ((poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) != offMesh) {
      return "polygon " + std::to_string(i) + " is of the wrong kind";
    }
    // The upper limit keeps the corner loop inside the fixed verts and neis arrays. A connection
    // needs just its two end points, a ground polygon at least three corners.
    if (poly.vertCount > DT_VERTS_PER_POLYGON || poly.vertCount < (offMesh ? 2 : 3)) {
      return "polygon " + std::to_string(i) + " has " + std::to_string(poly.vertCount) + " corners";
    }
    for (int k = 0; k < poly.vertCount; ++k) {
      if (poly.verts[k] >= h.vertCount) {
        return "polygon " + std::to_string(i) + " names a vertex past the tile's";
      }
      const unsigned short nei = poly.neis[k];
      const bool external = (nei & DT_EXT_LINK) != 0;
      // Inner neighbours are stored as index + 1 with 0 for none, so a value equal to polyCount is
      // still valid. An edge on the tile's border carries DT_EXT_LINK and a side number from 0 to
      // 7 in its low byte.
      if (external ? (nei & 0xff) > 7 : nei > h.polyCount) {
        return "polygon " + std::to_string(i) + " names a neighbour past the tile's";
      }
    }
  }
  return {};
}

// Detail mesh i belongs to polygon i, so this needs detailMeshCount to be at most polyCount, and
// checkPolys to have vetted the corner counts used below.
std::string checkDetail(const std::vector<unsigned char>& tile, const dtMeshHeader& h,
                        std::uint64_t polysAt, std::uint64_t meshesAt, std::uint64_t trisAt) {
  for (int i = 0; i < h.detailMeshCount; ++i) {
    const auto detail =
        readAt<dtPolyDetail>(tile, meshesAt + sizeof(dtPolyDetail) * static_cast<std::uint64_t>(i));
    const auto poly =
        readAt<dtPoly>(tile, polysAt + sizeof(dtPoly) * static_cast<std::uint64_t>(i));
    // The sums are made in 64 bits, because a 32-bit vertBase near its maximum plus a small count
    // would wrap round to a low value and pass.
    if (std::uint64_t{detail.vertBase} + detail.vertCount >
            static_cast<std::uint64_t>(h.detailVertCount) ||
        std::uint64_t{detail.triBase} + detail.triCount >
            static_cast<std::uint64_t>(h.detailTriCount)) {
      return "detail mesh " + std::to_string(i) + " reaches past the tile's detail arrays";
    }
    if (detail.triCount == 0) return "detail mesh " + std::to_string(i) + " has no triangles";
    for (unsigned t = 0; t < detail.triCount; ++t) {
      const std::uint64_t tri = trisAt + 4 * (std::uint64_t{detail.triBase} + t);
      const unsigned char a = tile[tri], b = tile[tri + 1], c = tile[tri + 2];
      for (const unsigned char corner : {a, b, c}) {
        // Corner numbers first cover the polygon's own corners, then its extra detail vertices:
        // with 5 and 3 of them, 0 to 7 are valid.
        if (corner >= poly.vertCount + detail.vertCount) {
          return "detail mesh " + std::to_string(i) + " names a vertex past its own";
        }
      }
      // Detour's nearest-point search meets each inner edge once, from its lower corner; a
      // triangle with a repeated corner has no such edge and leaves the search empty-handed.
      if (a == b || b == c || a == c) {
        return "detail mesh " + std::to_string(i) + " has a triangle with a repeated corner";
      }
    }
  }
  return {};
}

// An escape may land exactly one past the last node, which ends the walk: node 4 with i = -3 in a
// tree of 7 reaches 7. The 64-bit subtraction keeps the lowest int from overflowing.
std::string checkBvTree(const std::vector<unsigned char>& tile, const dtMeshHeader& h,
                        std::uint64_t at) {
  for (int n = 0; n < h.bvNodeCount; ++n) {
    const auto node = readAt<dtBVNode>(tile, at + sizeof(dtBVNode) * static_cast<std::uint64_t>(n));
    // A leaf names a polygon; an inner node skips ahead by its escape count.
    const bool fits = node.i >= 0 ? node.i < h.polyCount
                                  : std::int64_t{n} - std::int64_t{node.i} <= h.bvNodeCount;
    if (!fits) return "bounding-volume node " + std::to_string(n) + " points past the tree";
  }
  return {};
}

std::string checkOffMeshConnections(const std::vector<unsigned char>& tile, const dtMeshHeader& h,
                                    std::uint64_t at) {
  for (int c = 0; c < h.offMeshConCount; ++c) {
    const auto con = readAt<dtOffMeshConnection>(
        tile, at + sizeof(dtOffMeshConnection) * static_cast<std::uint64_t>(c));
    // Must point into the tail of the polygon array that checkPolys has confirmed to hold off-mesh
    // connections.
    if (con.poly < h.offMeshBase || con.poly >= h.polyCount) {
      return "off-mesh link " + std::to_string(c) + " names a polygon that is not one";
    }
  }
  return {};
}

}  // namespace

std::string checkStoredLayout(const NavMesh::Layout& layout) {
  const bool finite = std::isfinite(layout.origin.x) && std::isfinite(layout.origin.y) &&
                      std::isfinite(layout.origin.z) && std::isfinite(layout.tileWidth);
  if (!finite || !(layout.tileWidth > 0.0f)) return "the mesh's origin or tile width is unusable";
  // The tests against 1 are needed besides the bit tests: the lowest int cast to unsigned is 2^31,
  // which has a single bit set and would pass as a power of two.
  if (layout.maxTiles < 1 || layout.maxPolysPerTile < 1 ||
      !std::has_single_bit(static_cast<unsigned>(layout.maxTiles)) ||
      !std::has_single_bit(static_cast<unsigned>(layout.maxPolysPerTile))) {
    return "the mesh's tile or polygon limits are not powers of two";
  }
  const int tileBits = std::countr_zero(static_cast<unsigned>(layout.maxTiles));
  const int polyBits = std::countr_zero(static_cast<unsigned>(layout.maxPolysPerTile));
  // 64 tiles and 65536 polygons take 6 + 16 = 22 bits and fit; 128 tiles would need 23.
  if (polyBits < kMinPolyBits || polyBits > kMaxPolyBits ||
      tileBits + polyBits > kTileAndPolyBits) {
    return "the mesh's tile and polygon limits do not fit a polygon reference";
  }
  return {};
}

std::string checkStoredTile(const std::vector<unsigned char>& tile, const NavMesh::Layout& layout) {
  if (tile.size() < sizeof(dtMeshHeader)) return "shorter than a tile header";
  const auto h = readAt<dtMeshHeader>(tile, 0);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "not a Detour tile";
  const int counts[] = {h.polyCount,       h.vertCount,       h.maxLinkCount,
                        h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                        h.bvNodeCount,     h.offMeshConCount, h.offMeshBase};
  for (int count : counts) {
    if (count < 0) return "a negative count in the tile header";
  }
  if (h.polyCount > layout.maxPolysPerTile) return "more polygons than a tile may hold";
  if (h.offMeshConCount > h.polyCount || h.offMeshBase != h.polyCount - h.offMeshConCount) {
    return "off-mesh links that do not match the polygon count";
  }
  // Each ground polygon needs a detail mesh, while off-mesh connections may go without, so the
  // count may lie anywhere between the two.
  if (h.detailMeshCount < h.offMeshBase || h.detailMeshCount > h.polyCount) {
    return "a detail mesh count that does not match the polygons";
  }
  const TileParts parts = partsOf(h);
  if (parts.total() > tile.size()) return "counts in the tile header exceed the tile's size";
  for (const float v : {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bmin[0], h.bmin[1],
                        h.bmin[2], h.bmax[0], h.bmax[1], h.bmax[2]}) {
    if (!usable(v)) return "the tile's bounds or agent sizes are unusable";
  }
  if (!(h.bvQuantFactor > 0.0f) || !std::isfinite(h.bvQuantFactor)) {
    return "the tile's bounding-volume scale is unusable";
  }

  const std::uint64_t polysAt = parts.header + parts.verts;
  const std::uint64_t meshesAt = polysAt + parts.polys + parts.links;
  const std::uint64_t trisAt = meshesAt + parts.detailMeshes + parts.detailVerts;
  const std::uint64_t bvAt = trisAt + parts.detailTris;
  const std::uint64_t offMeshAt = bvAt + parts.bvTree;
  const std::uint64_t detailVertsAt = meshesAt + parts.detailMeshes;
  if (std::string e = checkCoordinates(tile, parts.header, h.vertCount, "vertex"); !e.empty()) {
    return e;
  }
  if (std::string e = checkCoordinates(tile, detailVertsAt, h.detailVertCount, "detail vertex");
      !e.empty()) {
    return e;
  }
  if (std::string e = checkPolys(tile, h, polysAt); !e.empty()) return e;
  if (std::string e = checkDetail(tile, h, polysAt, meshesAt, trisAt); !e.empty()) return e;
  if (std::string e = checkBvTree(tile, h, bvAt); !e.empty()) return e;
  return checkOffMeshConnections(tile, h, offMeshAt);
}

}  // namespace qv
