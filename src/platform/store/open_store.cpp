/*
 * Opens the progress store in a data folder and returns a store on every path, with a warning
 * whenever the existing file could not be opened normally. A file that is unavailable stays where
 * it is, and what could be read from it goes into memory. A file that is not a progress store is
 * renamed aside and a new one is opened under the old name; if that fails too, memory takes over.
 */
#include "platform/store/open_store.h"

#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// SQLite keeps a database's latest commits in these companions; they move with it.
constexpr std::string_view kCompanions[] = {"-wal", "-shm"};
// Far beyond any real count; it only bounds the search.
constexpr int kMaxDamagedCopies = 10000;

// Appending with += extends the name itself: a.db and -wal give a.db-wal, where / would give a
// path below the file.
fs::path withSuffix(const fs::path& file, std::string_view suffix) {
  fs::path out = file;
  out += suffix;
  return out;
}

bool occupied(const fs::path& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link also counts as taken.
  return fs::exists(fs::symlink_status(path, ec));
}

bool freeForCopy(const fs::path& aside) {
  if (occupied(aside)) return false;
  // The companions move to these names later, and a rename could replace a leftover found there.
  for (std::string_view companion : kCompanions) {
    if (occupied(withSuffix(aside, companion))) return false;
  }
  return true;
}

// Returns where the file now is, or sets `error`.
std::optional<fs::path> setAside(const fs::path& file, std::string& error) {
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    const fs::path aside = withSuffix(file, ".damaged-" + std::to_string(n));
    if (!freeForCopy(aside)) continue;
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
      error = "renaming it to " + aside.string() + " failed: " + ec.message();
      return std::nullopt;
    }
    // A companion left at the old name would sit beside the new database made there, so one failed
    // move fails the whole and the caller creates no new file.
    for (std::string_view companion : kCompanions) {
      const fs::path from = withSuffix(file, companion);
      if (!occupied(from)) continue;
      fs::rename(from, withSuffix(aside, companion), ec);
      if (ec) {
        error = "moving " + from.string() + " beside it failed: " + ec.message();
        return std::nullopt;
      }
    }
    return aside;
  }
  error = "every name up to .damaged-" + std::to_string(kMaxDamagedCopies) + " is taken";
  return std::nullopt;
}

StoreOpenResult inMemory(std::string warning, MemoryStore values = {}) {
  warning += "; progress is kept in memory for this session only";
  return {std::make_unique<MemoryStore>(std::move(values)), std::move(warning)};
}

}  // namespace

StoreOpenResult openProgressStore(const fs::path& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    return inMemory("STORE: cannot create the data folder " + dataDir.string() + ": " +
                    ec.message());
  }

  const fs::path file = dataDir / kStoreFileName;
  SqliteOpenResult opened = SqliteStore::open(file);
  if (opened.store) return {std::move(opened.store), {}};
  const std::string where = "STORE: [" + file.string() + "] ";
  if (opened.fault == StoreFault::kUnavailable && opened.readWhole) {
    return {std::make_unique<MemoryStore>(std::move(opened.readable)),
            where + "cannot be written (" + opened.problem +
                "); play goes on with its progress, but nothing will be saved"};
  }
  // An unavailable file is not renamed, because it may still hold good progress that a later
  // session can open.
  if (opened.fault == StoreFault::kUnavailable) {
    return inMemory(where + "cannot be used (" + opened.problem + ")", std::move(opened.readable));
  }

  std::string warning = where + "is not a progress store (" + opened.problem + ")";
  std::string error;
  const std::optional<fs::path> aside = setAside(file, error);
  if (!aside) return inMemory(warning + " and could not be set aside: " + error);
  warning += "; kept as " + aside->string() + ", starting with empty progress";

  // Has to follow setAside, since the new store takes the same file name.
  SqliteOpenResult fresh = SqliteStore::open(file);
  if (!fresh.store) return inMemory(warning + ", but a new store failed (" + fresh.problem + ")");
  return {std::move(fresh.store), std::move(warning)};
}

}  // namespace qv
