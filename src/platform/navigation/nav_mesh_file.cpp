/*
 * Stores a navmesh in a binary file and loads it back, refusing a file that is damaged, was
 * written by another version or was built from different input. The writer gathers the whole file
 * in memory, ends it with a checksum of everything before it, and moves it into place by a rename.
 * The reader takes the same fields in the same order, so a change to one side needs the same
 * change to the other and a new kFormatVersion. Only when all checks have passed do the tiles go
 * to NavMesh::fromTiles().
 */
#include "platform/navigation/nav_mesh_file.h"

#include <DetourNavMesh.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/core/fnv1a.h"
#include "platform/navigation/nav_mesh_file_tiles.h"

namespace qv {
namespace {

constexpr char kMagic[8] = {'Q', 'V', 'N', 'A', 'V', 'M', 'S', 'H'};
// Raise whenever the build pipeline changes what it produces, so older files are rebuilt.
constexpr std::uint32_t kFormatVersion = 1;
// Values are stored in the machine's own byte order; read under the opposite order, this one comes
// out as 0x04030201.
constexpr std::uint32_t kByteOrderMark = 0x01020304u;
// 64 MiB, or 67,108,864 bytes, for a single tile.
constexpr std::uint32_t kMaxTileBytes = 64u << 20;

std::uint64_t checksum(const unsigned char* data, std::size_t size) {
  Fnv1a hash;
  hash.bytes(data, size);
  return hash.result();
}

class Writer {
 public:
  // Copies the object's bytes as they lie in memory, so T must be trivially copyable. Callers cast
  // to fixed-width integers to keep the field sizes the same everywhere.
  template <typename T>
  void value(const T& v) {
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    bytes_.insert(bytes_.end(), p, p + sizeof(T));
  }
  void raw(const unsigned char* p, std::size_t size) { bytes_.insert(bytes_.end(), p, p + size); }
  std::vector<unsigned char>& bytes() { return bytes_; }

 private:
  std::vector<unsigned char> bytes_;
};

// Reads from a buffer it does not own, which must outlive it. offset_ never passes size_, so size_
// - offset_ cannot wrap, and a read that does not fit returns false without moving.
class Reader {
 public:
  Reader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  template <typename T>
  bool value(T& v) {
    if (size_ - offset_ < sizeof(T)) return false;
    // memcpy because a field can start at any offset: after a tile of 101 bytes the next size is
    // not aligned.
    std::memcpy(&v, data_ + offset_, sizeof(T));
    offset_ += sizeof(T);
    return true;
  }
  bool raw(std::vector<unsigned char>& out, std::size_t size) {
    if (size_ - offset_ < size) return false;
    out.assign(data_ + offset_, data_ + offset_ + size);
    offset_ += size;
    return true;
  }
  bool atEnd() const { return offset_ == size_; }

 private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
};

}  // namespace

// Returns an empty string on success, else the reason. The fields before the tiles take 56 bytes,
// each tile adds 4 for its size, and the checksum takes 8, so one tile of 100 bytes makes a file
// of 168. The folder must already exist.
std::string writeNavMeshFile(const std::filesystem::path& path, const NavMesh& mesh) {
  Writer w;
  for (const char c : kMagic) w.value(c);
  w.value(kFormatVersion);
  w.value(static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
  w.value(kByteOrderMark);
  w.value(mesh.inputHash());
  const NavMesh::Layout& layout = mesh.layout();
  w.value(layout.origin.x);
  w.value(layout.origin.y);
  w.value(layout.origin.z);
  w.value(layout.tileWidth);
  w.value(static_cast<std::int32_t>(layout.maxTiles));
  w.value(static_cast<std::int32_t>(layout.maxPolysPerTile));
  const std::vector<NavMesh::TileBlob> tiles = mesh.tileBlobs();
  w.value(static_cast<std::uint32_t>(tiles.size()));
  for (const NavMesh::TileBlob& tile : tiles) {
    w.value(static_cast<std::uint32_t>(tile.data.size()));
    w.raw(tile.data.data(), tile.data.size());
  }
  w.value(checksum(w.bytes().data(), w.bytes().size()));

  // Written beside the target and renamed over it, so a reader never sees half a file.
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(w.bytes().data()),
              static_cast<std::streamsize>(w.bytes().size()));
    // Closing flushes the last buffered bytes, so a write error may show only here; a failed open
    // is caught by the same test. The file must also be closed before it is renamed or removed.
    out.close();
    if (out.fail()) {
      // A full disk leaves a file cut short (or empty) behind: it is nobody's cache.
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return "navmesh cache: cannot write " + temporary.string();
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return "navmesh cache: cannot replace " + path.string();
  }
  return {};
}

NavMeshBuildResult readNavMeshFile(const std::filesystem::path& path, const NavMeshInput& input) {
  const auto damaged = [&](const char* what) {
    return NavMeshBuildResult{nullptr, "navmesh cache: " + path.string() + ": " + what};
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return damaged("cannot open");
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  std::uint64_t stored = 0;
  // Guarantees 16 bytes, so the subtractions for body and for the reader's size cannot wrap.
  if (bytes.size() < sizeof(kMagic) + sizeof(stored)) return damaged("too short");
  const std::size_t body = bytes.size() - sizeof(stored);
  std::memcpy(&stored, bytes.data() + body, sizeof(stored));
  if (std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) return damaged("not a navmesh file");
  if (stored != checksum(bytes.data(), body)) return damaged("checksum mismatch");

  Reader r(bytes.data() + sizeof(kMagic), body - sizeof(kMagic));
  std::uint32_t version = 0, detourVersion = 0, byteOrder = 0, tileCount = 0;
  std::uint64_t hash = 0;
  NavMesh::Layout layout;
  std::int32_t maxTiles = 0, maxPolys = 0;
  if (!r.value(version) || !r.value(detourVersion) || !r.value(byteOrder) || !r.value(hash)) {
    return damaged("truncated header");
  }
  if (version != kFormatVersion || detourVersion != DT_NAVMESH_VERSION ||
      byteOrder != kByteOrderMark) {
    return damaged("written by another version");
  }
  // Compared before the layout and tiles are read, so a file for other input is turned down
  // without copying its tiles.
  if (hash != hashNavMeshInput(input)) return damaged("built from different input");
  if (!r.value(layout.origin.x) || !r.value(layout.origin.y) || !r.value(layout.origin.z) ||
      !r.value(layout.tileWidth) || !r.value(maxTiles) || !r.value(maxPolys) ||
      !r.value(tileCount)) {
    return damaged("truncated header");
  }
  layout.maxTiles = maxTiles;
  layout.maxPolysPerTile = maxPolys;
  if (const std::string e = checkStoredLayout(layout); !e.empty()) return damaged(e.c_str());
  // Bounds the count before it sizes the vector below.
  if (tileCount > static_cast<std::uint32_t>(maxTiles)) return damaged("too many tiles");
  std::vector<NavMesh::TileBlob> tiles(tileCount);
  for (NavMesh::TileBlob& tile : tiles) {
    std::uint32_t size = 0;
    if (!r.value(size) || size > kMaxTileBytes || !r.raw(tile.data, size)) {
      return damaged("truncated tile");
    }
  }
  if (!r.atEnd()) return damaged("trailing bytes");
  // Detour finds a tile's arrays through the counts in its header, so the contents are checked
  // before any tile reaches it.
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (const std::string e = checkStoredTile(tiles[i].data, layout); !e.empty()) {
      return damaged(("tile " + std::to_string(i) + ": " + e).c_str());
    }
  }
  // The file holds no settings, so the mesh takes them from the input whose hash has just matched.
  NavMeshBuildResult result = NavMesh::fromTiles(layout, tiles, input.settings, hash);
  if (!result) result.error = "navmesh cache: " + path.string() + ": " + result.error;
  return result;
}

}  // namespace qv
