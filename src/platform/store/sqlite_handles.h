#pragma once

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

// Owning handles, so every early return of the open path closes what it opened. Statements must
// be released before their connection; declare them after it.
struct SqliteClose {
  void operator()(sqlite3* db) const;
};
struct SqliteFinalize {
  void operator()(sqlite3_stmt* statement) const;
};

using SqliteDb = std::unique_ptr<sqlite3, SqliteClose>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalize>;

}  // namespace qv
