#pragma once

#include <string>

struct sqlite3;

namespace qv {

enum class StoreFault {
  kDamaged,      // the file is not a usable store; set it aside and start afresh
  kUnavailable,  // the file may be fine but can't be used now (locked, read-only, disk full)
};

struct StoreProblem {
  StoreFault fault;
  std::string what;
};

// Turns a failed SQLite call into our terms: what we were doing, and SQLite's own message.
StoreProblem problemFrom(sqlite3* db, int rc, const char* doing);

}  // namespace qv
