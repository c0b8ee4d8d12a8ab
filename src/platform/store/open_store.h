#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/progress_store.h"

namespace qv {

inline constexpr const char* kStoreFileName = "progress.db";

struct StoreOpenResult {
  std::unique_ptr<ProgressStore> store;  // never empty
  // Empty when the store opened as it should; otherwise one line tagged "STORE:" for the log,
  // naming the file, what was wrong and what was done about it.
  std::string warning;
};

// Opens <dataDir>/progress.db, creating the folder and the file as needed. A file that is not a
// usable store is renamed aside to progress.db.damaged-<N> (the first N free; nothing is ever
// overwritten or deleted) and play goes on with a new empty store in its place. When nothing can
// be written the store lives in memory for this session.
StoreOpenResult openProgressStore(const std::filesystem::path& dataDir);

}  // namespace qv
