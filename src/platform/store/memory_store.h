#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/store/progress_store.h"

namespace qv {

// Progress held in memory only: the tests' store, the fallback when no file can be written, and
// the read cache of SqliteStore.
class MemoryStore final : public ProgressStore {
 public:
  using Values = std::map<std::string, int32_t, std::less<>>;

  MemoryStore() = default;
  MemoryStore(const MemoryStore&) = default;
  MemoryStore(MemoryStore&&) noexcept = default;
  MemoryStore& operator=(const MemoryStore&) = default;
  MemoryStore& operator=(MemoryStore&&) noexcept = default;

  int32_t getInt(std::string_view key) const override;
  void setInt(std::string_view key, int32_t value) override;
  bool hasKey(std::string_view key) const override;
  void deleteAll() override;

  // In key order.
  const Values& values() const { return values_; }

 private:
  // std::less<> lets a string_view find a key without building a std::string.
  Values values_;
};

}  // namespace qv
