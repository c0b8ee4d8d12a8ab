#pragma once

#include <cstdint>
#include <string_view>

namespace qv {

// The player's progress: 32-bit signed integers under text keys, kept across runs of the app.
// A key that was never written reads as 0. No call throws; a backend that fails to keep a value
// still answers with it for the rest of the session, so play stays consistent.
class ProgressStore {
 public:
  virtual ~ProgressStore() = default;

  virtual int32_t getInt(std::string_view key) const = 0;
  virtual void setInt(std::string_view key, int32_t value) = 0;
  virtual bool hasKey(std::string_view key) const = 0;
  // Forgets every key; the console's prefs.clear.
  virtual void deleteAll() = 0;

 protected:
  ProgressStore() = default;
  ProgressStore(const ProgressStore&) = default;
  ProgressStore& operator=(const ProgressStore&) = default;
};

}  // namespace qv
