#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// An interned name: tags and object names are interned when an object is created, so per-frame
// code compares ids and never strings. Comparison is exact and case-sensitive by construction.
class Name {
 public:
  Name() = default;
  explicit Name(std::string_view text);

  const std::string& str() const;
  uint32_t id() const { return id_; }
  bool empty() const { return id_ == 0; }

  friend bool operator==(Name a, Name b) { return a.id_ == b.id_; }

 private:
  uint32_t id_ = 0;  // 0 is the empty name
};

}  // namespace qv
