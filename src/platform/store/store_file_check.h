#pragma once

#include <filesystem>
#include <optional>

#include "platform/store/memory_store.h"
#include "platform/store/store_problem.h"

struct sqlite3;

namespace qv {

// Checks that an opened file is a progress store before anything writes to it, so a file that
// is not one is left byte for byte as it was found. None of these write.

// A file that is there but does not begin as an SQLite database does (SQLite would take a file
// shorter than its header for an empty database, and overwrite it). No file, or an empty one,
// is a new store.
std::optional<StoreProblem> checkFileHeader(const std::filesystem::path& file);

std::optional<StoreProblem> checkIntegrity(sqlite3* db);

// A database without tables is a new store; one with tables must hold our kv table as we create
// it. `hasTable` tells the two apart.
std::optional<StoreProblem> checkLayout(sqlite3* db, bool& hasTable);

// Every row must be a text key with a 32-bit integer value.
std::optional<StoreProblem> readValues(sqlite3* db, MemoryStore& into);

}  // namespace qv
