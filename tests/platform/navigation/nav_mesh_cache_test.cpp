/*
 * Runs a navigation mesh cache against real files and judges by its build count whether a request
 * was answered from memory, from disk or by a fresh build. A second cache object on the same
 * folder stands in for a later program run, because build counts and warnings belong to one
 * object. The tests that spoil a file share one path: fill the folder, alter the file, then expect
 * a usable mesh, one build and one warning. The crafted-tile test also needs its checksum sealed
 * after the edit and before the next cache reads the file.
 */
#include "platform/navigation/nav_mesh_cache.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/navigation/test_levels.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Owns a uniquely named folder for one test and deletes it with its contents on destruction.
// Declare it before whatever uses the path, so that it is destroyed last.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string
    // and not a literal.
    std::string pattern = (fs::temp_directory_path() / "qv-navcache-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TemporaryFolder() {
    // The overload taking an error code keeps remove_all from reporting a failed deletion by
    // exception, which would end the program if it left a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(NavMeshCache, SameInputSharesOneMeshAndAnyChangeRebuilds) {
  NavMeshCache cache;
  const NavMeshInput base = test::fieldWithWall();
  const NavMeshBuildResult first = cache.get(base);
  ASSERT_TRUE(first) << first.error;
  // The input is built anew here, so a match on the mesh pointer shows that the cache compares
  // content and not object identity.
  EXPECT_EQ(cache.get(test::fieldWithWall()).mesh, first.mesh);
  EXPECT_EQ(cache.buildCount(), 1);

  // One edit for each kind of input that must be part of the key: obstacle geometry, ground
  // geometry, an agent setting and a tiling setting.
  const std::pair<const char*, std::function<void(NavMeshInput&)>> changes[] = {
      {"moved obstacle", [](NavMeshInput& in) { in.obstacleVertices[0].x += 0.5f; }},
      {"extra ground", [](NavMeshInput& in) { in.addWalkableRectangle(30, 0, 40, 10, 0); }},
      {"agent radius", [](NavMeshInput& in) { in.settings.agentRadius = 0.8f; }},
      {"tile size", [](NavMeshInput& in) { in.settings.tileSize_cells = 64; }},
  };
  int builds = 1;
  for (const auto& [name, change] : changes) {
    // Starting from a fresh copy of the base keeps the edits from adding up, so a failure points
    // at the one named change.
    NavMeshInput changed = base;
    change(changed);
    const NavMeshBuildResult rebuilt = cache.get(changed);
    ASSERT_TRUE(rebuilt) << name << ": " << rebuilt.error;
    EXPECT_NE(rebuilt.mesh, first.mesh) << name;
    // The expected count rises before the comparison: 2 after the first change, 5 after the
    // fourth.
    EXPECT_EQ(cache.buildCount(), ++builds) << name;
  }
  // The four later meshes must not have pushed out the first one.
  EXPECT_EQ(cache.get(base).mesh, first.mesh);
}

TEST(NavMeshCache, FailedBuildIsReportedAndNotRemembered) {
  NavMeshCache cache;
  NavMeshInput empty;
  EXPECT_EQ(cache.get(empty).error, "navmesh: no walkable triangles");
  EXPECT_FALSE(cache.get(empty));
  // A failed attempt counts as a build, so 2 means that the second request tried again instead of
  // repeating a stored failure.
  EXPECT_EQ(cache.buildCount(), 2);
}

TEST(NavMeshCache, FolderKeepsMeshesAcrossRuns) {
  TemporaryFolder folder;
  const NavMeshInput input = test::fieldWithWall();
  // The cache is a temporary that is gone after this statement, while the mesh it returned lives
  // on in the result for the comparison below.
  NavMeshBuildResult built = NavMeshCache(folder.path()).get(input);
  ASSERT_TRUE(built) << built.error;

  NavMeshCache nextRun(folder.path());
  const NavMeshBuildResult loaded = nextRun.get(input);
  ASSERT_TRUE(loaded) << loaded.error;
  // Zero builds means that the mesh came from the folder.
  EXPECT_EQ(nextRun.buildCount(), 0);
  EXPECT_TRUE(nextRun.warnings().empty());
  const auto builtTiles = built.mesh->tileBlobs();
  const auto loadedTiles = loaded.mesh->tileBlobs();
  ASSERT_EQ(builtTiles.size(), loadedTiles.size());
  for (std::size_t i = 0; i < builtTiles.size(); ++i) {
    EXPECT_EQ(builtTiles[i].data, loadedTiles[i].data);
  }
  // The wall covers x from -2 to 2 and z from -10 to 10, so x = -10 is open ground and the origin
  // lies under the wall. This checks that the loaded tiles answer queries, not just that their
  // bytes match.
  EXPECT_TRUE(loaded.mesh->isOnMesh({-10.0f, 0.0f, 0.0f}));
  EXPECT_FALSE(loaded.mesh->isOnMesh({0.0f, 0.0f, 0.0f}));
}

TEST(NavMeshCache, DamagedFileIsRebuiltAndReplaced) {
  // The flipped byte keeps the file's length, so it can be noticed by content alone; the other
  // three change the length as well.
  const std::pair<const char*, std::function<void(const fs::path&)>> damages[] = {
      {"truncated", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
      {"flipped byte",
       [](const fs::path& p) {
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         const auto middle = static_cast<std::streamoff>(fs::file_size(p) / 2);
         f.seekg(middle);
         const char byte = static_cast<char>(f.get());
         // A file stream needs a seek between reading and writing, and the read has moved the
         // position on by one, so this also returns to the same byte.
         f.seekp(middle);
         f.put(static_cast<char>(byte ^ 0x10));
       }},
      {"empty", [](const fs::path& p) { fs::resize_file(p, 0); }},
      {"text", [](const fs::path& p) { std::ofstream(p) << "not a navmesh"; }},
  };
  const NavMeshInput input = test::fieldWithWall();
  for (const auto& [name, damage] : damages) {
    TemporaryFolder folder;
    // The file's path follows from the input's hash, so it can be asked for before the file
    // exists.
    const fs::path file = NavMeshCache(folder.path()).fileFor(hashNavMeshInput(input));
    ASSERT_TRUE(NavMeshCache(folder.path()).get(input));
    ASSERT_TRUE(fs::exists(file));
    damage(file);

    NavMeshCache damagedRun(folder.path());
    const NavMeshBuildResult result = damagedRun.get(input);
    ASSERT_TRUE(result) << name << ": " << result.error;
    EXPECT_EQ(damagedRun.buildCount(), 1) << name;
    ASSERT_EQ(damagedRun.warnings().size(), 1u) << name;
    EXPECT_NE(damagedRun.warnings()[0].find(file.string()), std::string::npos) << name;

    // A third run that builds nothing proves that the rebuild also overwrote the bad file.
    NavMeshCache repairedRun(folder.path());
    EXPECT_TRUE(repairedRun.get(input)) << name;
    EXPECT_EQ(repairedRun.buildCount(), 0) << name << ": the file was not replaced";
  }
}

// A disk that fills part-way through a cache write (here a file size limit, which fails the
// write as a full disk does) leaves neither the cache file nor its temporary behind.
TEST(NavMeshCache, AWriteThatFailsLeavesNoFileBehind) {
  TemporaryFolder folder;
  const NavMeshInput input = test::fieldWithWall();
  // By default this signal ends the process when a write passes the size limit. Ignored, it lets
  // the write fail with an error that the cache can handle.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  // The hard limit stays as it was, because an unprivileged process could not raise it again
  // afterwards.
  const rlimit small{64, limit.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  NavMeshCache cache(folder.path());
  const NavMeshBuildResult built = cache.get(input);
  ::setrlimit(RLIMIT_FSIZE, &limit);
  // Limit and signal handler are process-wide, so both are restored before the assertions on the
  // result, which may leave the test early.
  std::signal(SIGXFSZ, previous);
  // The failed write costs a warning, not the mesh.
  ASSERT_TRUE(built) << built.error;
  ASSERT_EQ(cache.warnings().size(), 1u);
  EXPECT_NE(cache.warnings()[0].find("navmesh cache: cannot write"), std::string::npos);
  // The streamed part runs only on failure, so the iterator is not dereferenced when the folder is
  // empty.
  EXPECT_TRUE(fs::is_empty(folder.path())) << fs::directory_iterator(folder.path())->path();
}

// A file edited with care (its checksum recomputed) gets past the checksum, so the tiles inside are
// checked before Detour, which would read wherever their counts and indices point.
class CraftedFile {
 public:
  // Reads the whole file into memory. Edits stay there until seal() writes them back.
  explicit CraftedFile(fs::path path) : path_(std::move(path)) {
    std::ifstream in(path_, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static constexpr std::size_t kMaxTilesAt = 44, kFirstTileAt = 60;  // after the file header
  // Copies through memcpy because an offset into a byte buffer need not be aligned for the type.
  // The offset is not checked, so it must lie inside the file.
  std::int32_t get(std::size_t at) const {
    std::int32_t v;
    std::memcpy(&v, bytes_.data() + at, sizeof v);
    return v;
  }
  void set(std::size_t at, std::int32_t v) { std::memcpy(bytes_.data() + at, &v, sizeof v); }
  void set16(std::size_t at, std::uint16_t v) { std::memcpy(bytes_.data() + at, &v, sizeof v); }
  void setFloat(std::size_t at, float v) { std::memcpy(bytes_.data() + at, &v, sizeof v); }
  // Field offsets inside Detour's tile header.
  static constexpr std::size_t kPolyCount = 24, kVertCount = 28, kDetailTriCount = 44,
                               kBvNodeCount = 48, kOffMeshCount = 52;
  std::size_t tileField(std::size_t field) const { return kFirstTileAt + field; }
  // Polygons follow the 100-byte tile header and the vertices, which take 12 bytes each as three
  // floats. With 10 vertices the first polygon is at 60 + 100 + 120 = 280. The count is read from
  // the buffer, so call this before changing it.
  std::size_t firstPolygon() const {
    return kFirstTileAt + 100 + 12 * static_cast<std::size_t>(get(tileField(kVertCount)));
  }
  // Recomputes the 64-bit FNV-1a hash over all but the last eight bytes, stores it there and
  // rewrites the file. Any edit made after this call is lost or leaves the checksum stale.
  void seal() {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const std::size_t body = bytes_.size() - sizeof hash;
    for (std::size_t i = 0; i < body; ++i) {
      hash ^= static_cast<unsigned char>(bytes_[i]);
      hash *= 0x100000001b3ull;
    }
    std::memcpy(bytes_.data() + body, &hash, sizeof hash);
    std::ofstream(path_, std::ios::binary | std::ios::trunc)
        .write(bytes_.data(), std::streamsize(bytes_.size()));
  }

 private:
  fs::path path_;
  std::vector<char> bytes_;
};

TEST(NavMeshCache, CraftedTilesAreRefusedBeforeDetourAndRebuilt) {
  using F = CraftedFile;
  // Each entry makes one edit. In a Detour polygon the vertex indices start at byte 4 and the
  // neighbours at byte 16; 0x7ff0 leaves the top bit clear, since that bit would mark a link to
  // another tile.
  const std::pair<const char*, std::function<void(CraftedFile&)>> crafts[] = {
      {"counts exceed the tile's size",
       [](F& f) { f.set(f.tileField(F::kVertCount), f.get(f.tileField(F::kVertCount)) + 100000); }},
      {"a negative count", [](F& f) { f.set(f.tileField(F::kDetailTriCount), -4); }},
      {"more polygons than a tile may hold",
       [](F& f) { f.set(f.tileField(F::kPolyCount), 1 << 20); }},
      {"off-mesh links that do not match",
       [](F& f) { f.set(f.tileField(F::kOffMeshCount), 1 << 30); }},
      {"bounding-volume nodes past the size",
       [](F& f) { f.set(f.tileField(F::kBvNodeCount), 1 << 24); }},
      {"tile limits that do not fit", [](F& f) { f.set(F::kMaxTilesAt, 1 << 30); }},
      {"a vertex index past the tile's", [](F& f) { f.set16(f.firstPolygon() + 4, 0xfff0); }},
      {"a neighbour index past the tile's", [](F& f) { f.set16(f.firstPolygon() + 16, 0x7ff0); }},
      {"a vertex far beyond any level", [](F& f) { f.setFloat(F::kFirstTileAt + 100, -2e10f); }},
  };
  const NavMeshInput input = test::fieldWithWall();
  for (const auto& [name, craft] : crafts) {
    TemporaryFolder folder;
    const fs::path file = NavMeshCache(folder.path()).fileFor(hashNavMeshInput(input));
    ASSERT_TRUE(NavMeshCache(folder.path()).get(input));
    CraftedFile crafted(file);
    craft(crafted);
    crafted.seal();

    NavMeshCache craftedRun(folder.path());
    const NavMeshBuildResult result = craftedRun.get(input);
    ASSERT_TRUE(result) << name << ": " << result.error;
    EXPECT_EQ(craftedRun.buildCount(), 1) << name;
    ASSERT_EQ(craftedRun.warnings().size(), 1u) << name;
    EXPECT_NE(craftedRun.warnings()[0].find(file.string() + ": "), std::string::npos) << name;
    // A warning about the checksum would mean that the edit was caught too early and the tile
    // checks were not exercised.
    EXPECT_EQ(craftedRun.warnings()[0].find("checksum"), std::string::npos)
        << name << ": the craft did not get past the checksum: " << craftedRun.warnings()[0];
  }
}

}  // namespace
}  // namespace qv
