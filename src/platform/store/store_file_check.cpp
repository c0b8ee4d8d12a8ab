/*
 * Decides whether a file is a usable progress store and loads its rows; each check answers nullopt
 * on success or the first obstacle as a StoreProblem. The header check takes a path and runs
 * before SQLite opens the file. The others share the open connection and run in the order
 * integrity, layout, values; readValues selects from kv, so it needs a checkLayout that set
 * hasTable. Content that breaks the expected format is kDamaged at once, while failed SQLite calls
 * go through problemFrom, which sorts them by result code.
 */
#include "platform/store/store_file_check.h"

#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/store/sqlite_handles.h"

namespace qv {
namespace {

// A NULL column gives an empty view. The view points into memory SQLite owns, so it must be copied
// before the statement is stepped, reset or finalized.
std::string_view columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (text == nullptr) return {};
  // Asked after the text, so the length counts bytes of the UTF-8 form just fetched.
  return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

bool prepare(sqlite3* db, const char* sql, SqliteStatement& out, int& rc) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  out.reset(raw);
  return rc == SQLITE_OK;
}

// SQLite's integrity report spans lines and may run long; a warning is one line for the log.
std::string oneLine(std::string_view text) {
  // A 200-byte report becomes its first 160 bytes plus "...".
  constexpr size_t kMaxLength = 160;
  std::string line(text.substr(0, kMaxLength));
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  if (text.size() > kMaxLength) line += "...";
  return line;
}

StoreProblem damaged(std::string what) {
  return {StoreFault::kDamaged, std::move(what)};
}

struct ExpectedColumn {
  const char* name;
  const char* type;
  bool notNull;
  int primaryKey;
};

// Mirrors the CREATE TABLE in sqlite_store.cpp. A WITHOUT ROWID primary key is NOT NULL by
// definition, so its declared flag is not compared.
constexpr ExpectedColumn kColumns[] = {
    {"key", "TEXT", false, 1},
    {"value", "INTEGER", true, 0},
};

std::optional<StoreProblem> checkColumns(sqlite3* db) {
  SqliteStatement info;
  int rc = 0;
  if (!prepare(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('kv') ORDER BY cid",
               info, rc)) {
    return problemFrom(db, rc, "reading the layout of table kv");
  }
  size_t count = 0;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    // Surplus columns are counted but not compared, so a table with key, value and one more is
    // reported as having 3 columns instead of 2.
    if (count < std::size(kColumns)) {
      const ExpectedColumn& want = kColumns[count];
      const std::string name(columnText(info.get(), 0));
      const std::string type(columnText(info.get(), 1));
      // The name must match exactly, but the type may differ in case, since SQL type names do:
      // "integer" passes for "INTEGER".
      const bool same = name == want.name && sqlite3_stricmp(type.c_str(), want.type) == 0 &&
                        (!want.notNull || sqlite3_column_int(info.get(), 2) != 0) &&
                        sqlite3_column_int(info.get(), 3) == want.primaryKey;
      if (!same) {
        return damaged("table kv has column \"" + name + " " + type + "\" where \"" + want.name +
                       " " + want.type + "\" belongs");
      }
    }
    ++count;
  }
  if (rc != SQLITE_DONE) return problemFrom(db, rc, "reading the layout of table kv");
  if (count != std::size(kColumns)) {
    return damaged("table kv has " + std::to_string(count) + " columns instead of " +
                   std::to_string(std::size(kColumns)));
  }
  return std::nullopt;
}

}  // namespace

std::optional<StoreProblem> checkFileHeader(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;  // SQLite will say
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size == 0) return std::nullopt;
  // The explicit length keeps the closing zero byte, which is part of the signature; without it
  // the view would stop at 15 characters.
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  std::string start(kMagic.size(), '\0');
  std::ifstream in(file, std::ios::binary);
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  // A file shorter than 16 bytes also fails the read, but with eof set, so it goes on to the size
  // test below and is reported as damaged.
  if (!in && !in.eof()) return std::nullopt;  // unreadable: SQLite's open will say why
  if (size < 100 || start != kMagic) {
    return damaged("not a database: " + std::to_string(size) + " bytes without an SQLite header");
  }
  return std::nullopt;
}

std::optional<StoreProblem> checkIntegrity(sqlite3* db) {
  SqliteStatement check;
  int rc = 0;
  if (!prepare(db, "PRAGMA integrity_check", check, rc)) {
    return problemFrom(db, rc, "reading it");
  }
  // One step is enough: a sound database yields the single row "ok", and otherwise the first row
  // already describes a fault.
  rc = sqlite3_step(check.get());
  if (rc == SQLITE_ROW) {
    const std::string_view verdict = columnText(check.get(), 0);
    if (verdict == "ok") return std::nullopt;
    return damaged("integrity check failed: " + oneLine(verdict));
  }
  return problemFrom(db, rc, "checking its integrity");
}

std::optional<StoreProblem> checkLayout(sqlite3* db, bool& hasTable) {
  hasTable = false;
  SqliteStatement tables;
  int rc = 0;
  // An underscore is a wildcard in LIKE, so it is escaped to leave out just SQLite's own sqlite_
  // tables.
  if (!prepare(db,
               "SELECT name, type, wr FROM pragma_table_list "
               "WHERE schema = 'main' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
               tables, rc)) {
    return problemFrom(db, rc, "listing its tables");
  }
  std::string others;
  while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
    const std::string_view name = columnText(tables.get(), 0);
    if (name != "kv") {
      others += others.empty() ? "" : ", ";
      others += name;
      continue;
    }
    // The list also holds views and virtual tables, so the name alone does not prove that kv can
    // be written as a table.
    if (columnText(tables.get(), 1) != "table") return damaged("kv is not a table");
    if (sqlite3_column_int(tables.get(), 2) == 0) return damaged("table kv has row ids");
    hasTable = true;
  }
  if (rc != SQLITE_DONE) return problemFrom(db, rc, "listing its tables");
  // Tables beside a well-formed kv are left alone; a database of other tables is someone else's.
  if (!hasTable && !others.empty()) return damaged("no table kv, only " + others);
  // No tables at all passes with hasTable still false, which tells the caller there is nothing to
  // read.
  return hasTable ? checkColumns(db) : std::nullopt;
}

// Rows are stored as they are read, so after a problem `into` holds the ones that came before it
// and should not be taken as complete.
std::optional<StoreProblem> readValues(sqlite3* db, MemoryStore& into) {
  SqliteStatement select;
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v3(db, "SELECT key, value FROM kv", -1, SQLITE_PREPARE_PERSISTENT, &raw,
                              nullptr);
  select.reset(raw);
  if (rc != SQLITE_OK) return problemFrom(db, rc, "reading its values");
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT) {
      return damaged("a key of table kv is not text");
    }
    // The type is asked first: reading a value as another type may convert it in place.
    const bool isInteger = sqlite3_column_type(select.get(), 1) == SQLITE_INTEGER;
    const std::string_view key = columnText(select.get(), 0);
    // Read as 64 bits so the range test sees the real number: 3000000000 is rejected here, where a
    // 32-bit read would have turned it into -1294967296.
    const sqlite3_int64 value = isInteger ? sqlite3_column_int64(select.get(), 1) : 0;
    if (!isInteger || value < INT32_MIN || value > INT32_MAX) {
      return damaged("key \"" + std::string(key) + "\" holds \"" +
                     std::string(columnText(select.get(), 1)) +
                     "\", which is not a 32-bit integer");
    }
    into.setInt(key, static_cast<int32_t>(value));
  }
  if (rc != SQLITE_DONE) return problemFrom(db, rc, "reading its values");
  return std::nullopt;
}

}  // namespace qv
