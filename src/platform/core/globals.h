#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Game-wide integers that outlive scenes ("InAppurchase.count", "GameManager.skip"). They are
// static fields of their classes; this table only lets the console reach them by name.
class GlobalTable {
 public:
  void add(std::string qualifiedName, int32_t* value);
  int32_t* find(std::string_view qualifiedName) const;
  // Every global back to 0, as at process start.
  void resetAll();

 private:
  struct Entry {
    std::string name;
    int32_t* value;
  };
  std::vector<Entry> entries_;
};

GlobalTable& globals();

}  // namespace qv
