#include "platform/store/store_problem.h"

#include <sqlite3.h>

namespace qv {

StoreProblem problemFrom(sqlite3* db, int rc, const char* doing) {
  // A file SQLite does not recognise, or whose pages contradict each other, is beyond use; any
  // other failure (busy, read-only, full, I/O) says nothing about the file's contents.
  const int primary = rc & 0xff;
  const bool damaged =
      primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
  const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return {damaged ? StoreFault::kDamaged : StoreFault::kUnavailable,
          std::string(doing) + ": " + message};
}

}  // namespace qv
