#include "platform/store/memory_store.h"

#include <cstdio>
#include <new>

namespace qv {

int32_t MemoryStore::getInt(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void MemoryStore::setInt(std::string_view key, int32_t value) {
  if (const auto it = values_.find(key); it != values_.end()) {
    it->second = value;
    return;
  }
  // Only a key seen for the first time allocates; a setter may run inside a frame, so running out
  // of memory here is reported rather than thrown.
  try {
    values_.emplace(key, value);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "STORE: out of memory keeping \"%.*s\"\n", static_cast<int>(key.size()),
                 key.data());
  }
}

bool MemoryStore::hasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void MemoryStore::deleteAll() {
  values_.clear();
}

}  // namespace qv
