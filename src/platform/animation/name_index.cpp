/*
 * Keeps the names sorted beside their original positions, so a lookup is a binary search that
 * returns the declared index.
 */
#include "platform/animation/name_index.h"

#include <algorithm>

namespace qv {

NameIndex::NameIndex(const std::vector<std::string_view>& names) {
  sorted_.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    sorted_.push_back({names[i], static_cast<std::int32_t>(i)});
  }
  std::sort(sorted_.begin(), sorted_.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

std::int32_t NameIndex::find(std::string_view name) const {
  auto it = std::lower_bound(sorted_.begin(), sorted_.end(), name,
                             [](const Entry& e, std::string_view n) { return e.name < n; });
  // The search stops at the first name not less than the one sought: with "a" and "c" stored, "b"
  // lands on "c", hence the equality test.
  if (it == sorted_.end() || it->name != name) return kNotFound;
  return it->index;
}

}  // namespace qv
