#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qv {

// Maps names to the dense indices they were declared with. Built once when a controller loads;
// find() compares string_views only, so per-frame callers that still pass names never allocate.
class NameIndex {
 public:
  static constexpr std::int32_t kNotFound = -1;

  NameIndex() = default;
  // The views must outlive the index: callers pass views of strings they own and never change.
  explicit NameIndex(const std::vector<std::string_view>& names);

  std::int32_t find(std::string_view name) const;

 private:
  struct Entry {
    std::string_view name;
    std::int32_t index;
  };
  std::vector<Entry> sorted_;
};

}  // namespace qv
