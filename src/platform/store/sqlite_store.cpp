#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <cstdio>
#include <optional>
#include <utility>

#include "platform/store/store_durability.h"
#include "platform/store/store_file_check.h"

namespace qv {
namespace {

// Only one game runs at a time; a short wait rides out another process that is just reading.
constexpr int kBusyTimeout_ms = 100;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID";

int step(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  return rc;
}

int prepare(sqlite3* db, const char* sql, SqliteStatement& out) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  out.reset(raw);
  return rc;
}

SqliteOpenResult failed(StoreProblem problem, MemoryStore readable = {}) {
  SqliteOpenResult result;
  result.fault = problem.fault;
  result.problem = std::move(problem.what);
  result.readable = std::move(readable);
  return result;
}

// Checks and reads a file without writing to it.
std::optional<StoreProblem> checkAndRead(sqlite3* db, MemoryStore& values) {
  if (auto problem = checkIntegrity(db)) return problem;
  bool hasTable = false;
  if (auto problem = checkLayout(db, hasTable)) return problem;
  return hasTable ? readValues(db, values) : std::nullopt;
}

std::string uriPath(const std::filesystem::path& file) {
  std::string out = "file:";
  for (const char c : std::filesystem::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

// A store whose folder cannot be written (a read-only disk, a folder of another user) still has
// the player's progress. A WAL file can be read without writing only where its companions exist
// or can be made; failing that, it is read as it stands ("immutable"), which is exactly what is
// on disk since our last close folded the log in.
SqliteOpenResult readOnly(const std::filesystem::path& file, StoreProblem cannotWrite) {
  StoreProblem last = cannotWrite;
  for (const char* mode : {"?mode=ro", "?immutable=1"}) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2((uriPath(file) + mode).c_str(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    SqliteDb db(raw);
    if (opened != SQLITE_OK) {
      last = problemFrom(db.get(), opened, "opening it to read");
      continue;
    }
    MemoryStore values;
    if (auto problem = checkAndRead(db.get(), values)) {
      if (problem->fault == StoreFault::kDamaged) return failed(std::move(*problem));
      last = std::move(*problem);
      continue;
    }
    SqliteOpenResult result = failed(std::move(cannotWrite), std::move(values));
    result.readWhole = true;
    return result;
  }
  return failed(std::move(last));
}

}  // namespace

SqliteOpenResult SqliteStore::open(const std::filesystem::path& file) {
  if (auto problem = checkFileHeader(file)) return failed(std::move(*problem));
  sqlite3* raw = nullptr;
  const int opened =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  SqliteDb db(raw);
  if (opened != SQLITE_OK) {
    StoreProblem problem = problemFrom(db.get(), opened, "opening it");
    // A file that exists but cannot be opened is as lost to us as a damaged one; a missing file
    // that cannot be created means the folder is not writable.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
      problem.fault = StoreFault::kDamaged;
    }
    return failed(std::move(problem));
  }
  sqlite3_busy_timeout(db.get(), kBusyTimeout_ms);

  // Everything that could find the file damaged runs before the first write to it, and a
  // rejected file's WAL is not checkpointed into it on close: it is set aside as found.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  MemoryStore values;
  if (auto problem = checkAndRead(db.get(), values)) {
    if (problem->fault == StoreFault::kDamaged) return failed(std::move(*problem));
    db.reset();
    return readOnly(file, std::move(*problem));
  }
  // Readable but never writable (a write-protected file, or one whose header forbids writing):
  // play from what it holds, and say so now rather than at every write.
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    SqliteOpenResult result =
        failed({StoreFault::kUnavailable, "the file is read-only"}, std::move(values));
    result.readWhole = true;
    return result;
  }

  // WAL persists in the file, but synchronous is per connection and must be set on every open:
  // with FULL each commit is synced before it returns.
  int rc = sqlite3_exec(db.get(), "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db.get(), kCreateTable, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    SqliteOpenResult result =
        failed(problemFrom(db.get(), rc, "preparing it for writing"), std::move(values));
    result.readWhole = true;
    return result;
  }
  // Ours now: the last close folds the WAL back in and removes it.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  Statements statements;
  for (const auto& [sql, slot] : {
           std::pair{"INSERT INTO kv(key, value) VALUES(?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     &statements.upsert},
           std::pair{"DELETE FROM kv", &statements.clear},
           std::pair{"BEGIN IMMEDIATE", &statements.begin},
           std::pair{"COMMIT", &statements.commit},
           std::pair{"ROLLBACK", &statements.rollback},
       }) {
    if (rc = prepare(db.get(), sql, *slot); rc != SQLITE_OK) {
      return failed(problemFrom(db.get(), rc, "preparing its statements"), std::move(values));
    }
  }

  SqliteOpenResult result;
  result.store.reset(
      new SqliteStore(file, std::move(db), std::move(statements), std::move(values)));
  return result;
}

SqliteStore::SqliteStore(std::filesystem::path file, SqliteDb db, Statements statements,
                         MemoryStore values)
    : file_(file.string()),
      db_(std::move(db)),
      statements_(std::move(statements)),
      cache_(std::move(values)) {}

int32_t SqliteStore::getInt(std::string_view key) const {
  return cache_.getInt(key);
}

bool SqliteStore::hasKey(std::string_view key) const {
  return cache_.hasKey(key);
}

void SqliteStore::setInt(std::string_view key, int32_t value) {
  cache_.setInt(key, value);
  const int rc = behind_ ? writeAll() : writeOne(key, value);
  behind_ = rc != SQLITE_DONE;
  if (behind_) reportFailure(key, rc);
  if (!behind_) commitWritten();
}

void SqliteStore::deleteAll() {
  cache_.deleteAll();
  // With an empty cache a single DELETE is the whole catch-up, even when the file was behind.
  const int rc = step(statements_.clear.get());
  behind_ = rc != SQLITE_DONE;
  if (behind_) reportFailure(std::nullopt, rc);
  if (!behind_) commitWritten();
}

int SqliteStore::writeOne(std::string_view key, int32_t value) {
  sqlite3_stmt* upsert = statements_.upsert.get();
  // SQLITE_STATIC: the key outlives the step, and the bindings are cleared before returning.
  sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(upsert, 2, value);
  const int rc = step(upsert);
  sqlite3_clear_bindings(upsert);
  return rc;
}

int SqliteStore::writeAll() {
  int rc = step(statements_.begin.get());
  if (rc != SQLITE_DONE) return rc;
  rc = step(statements_.clear.get());
  for (auto it = cache_.values().begin(); rc == SQLITE_DONE && it != cache_.values().end(); ++it) {
    rc = writeOne(it->first, it->second);
  }
  if (rc == SQLITE_DONE) rc = step(statements_.commit.get());
  if (rc != SQLITE_DONE && sqlite3_get_autocommit(db_.get()) == 0) {
    step(statements_.rollback.get());
  }
  return rc;
}

void SqliteStore::reportFailure(std::optional<std::string_view> key, int rc) const {
  // The code's own text: a rollback after the failure has already replaced the connection's
  // message.
  const char* reason = sqlite3_errstr(rc);
  const char* consequence =
      "play goes on with the change, which is saved with the next write that succeeds";
  if (!key) {
    std::fprintf(stderr, "STORE: [%s] could not clear the store: %s; %s\n", file_.c_str(), reason,
                 consequence);
  } else {
    std::fprintf(stderr, "STORE: [%s] could not save \"%.*s\": %s; %s\n", file_.c_str(),
                 static_cast<int>(key->size()), key->data(), reason, consequence);
  }
}

}  // namespace qv
