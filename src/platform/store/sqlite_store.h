#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/memory_store.h"
#include "platform/store/progress_store.h"
#include "platform/store/sqlite_handles.h"
#include "platform/store/store_problem.h"

namespace qv {

class SqliteStore;

struct SqliteOpenResult {
  std::unique_ptr<SqliteStore> store;           // empty when the file could not be used
  StoreFault fault = StoreFault::kUnavailable;  // with problem, when store is empty
  std::string problem;
  // What could be read before a kUnavailable failure, to play on with from memory.
  MemoryStore readable;
  // The whole file was read (through a read-only connection if need be): `readable` is all of
  // its progress, though nothing can be written back.
  bool readWhole = false;
};

// Progress in one SQLite file. Every value is also cached in memory, so reads never touch the
// file; every write is its own transaction, on disk when setInt returns. That costs a disk sync
// (a few hundred microseconds), so writes belong to events such as a level's end, never to every
// frame. A write that fails is reported on stderr and the value is kept in the cache; the next
// write that succeeds brings the whole file up to date.
class SqliteStore final : public ProgressStore {
 public:
  // Opens the store at `file`, creating it when missing. A file that is not a store is left
  // untouched and reported as kDamaged.
  static SqliteOpenResult open(const std::filesystem::path& file);

  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;
  ~SqliteStore() override = default;

  int32_t getInt(std::string_view key) const override;
  void setInt(std::string_view key, int32_t value) override;
  bool hasKey(std::string_view key) const override;
  void deleteAll() override;

 private:
  struct Statements {
    SqliteStatement upsert;
    SqliteStatement clear;
    SqliteStatement begin;
    SqliteStatement commit;
    SqliteStatement rollback;
  };

  SqliteStore(std::filesystem::path file, SqliteDb db, Statements statements, MemoryStore values);

  int writeOne(std::string_view key, int32_t value);
  // Replaces the file's contents with the cache's, in one transaction.
  int writeAll();
  // No key stands for deleteAll.
  void reportFailure(std::optional<std::string_view> key, int rc) const;

  std::string file_;
  SqliteDb db_;
  Statements statements_;
  MemoryStore cache_;
  // Set when a write failed, so the file lags behind the cache.
  bool behind_ = false;
};

}  // namespace qv
