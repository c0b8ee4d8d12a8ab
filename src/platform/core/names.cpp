/*
 * Gives each distinct text the next index in a table that never shrinks, so an id stays valid and
 * equal texts share one. Index 0 is seeded with the empty string, which matches a default Name.
 */
#include "platform/core/names.h"

#include <deque>
#include <unordered_map>

namespace qv {
namespace {

struct NameTable {
  std::deque<std::string> texts{std::string()};
  std::unordered_map<std::string_view, uint32_t> ids{{std::string_view(), 0}};
};

NameTable& table() {
  static NameTable t;
  return t;
}

}  // namespace

Name::Name(std::string_view text) {
  NameTable& t = table();
  if (auto it = t.ids.find(text); it != t.ids.end()) {
    id_ = it->second;
    return;
  }
  id_ = static_cast<uint32_t>(t.texts.size());
  t.texts.emplace_back(text);
  t.ids.emplace(t.texts.back(), id_);  // deque keeps the string, so the view stays valid
}

const std::string& Name::str() const {
  return table().texts[id_];
}

}  // namespace qv
