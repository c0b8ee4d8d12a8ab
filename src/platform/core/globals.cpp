/*
 * Keeps names beside pointers to integers it does not own, which must stay valid while listed;
 * find scans in insertion order, so the first of two equal names wins.
 */
#include "platform/core/globals.h"

namespace qv {

void GlobalTable::add(std::string qualifiedName, int32_t* value) {
  entries_.push_back({std::move(qualifiedName), value});
}

int32_t* GlobalTable::find(std::string_view qualifiedName) const {
  for (const Entry& e : entries_) {
    if (e.name == qualifiedName) return e.value;
  }
  return nullptr;
}

void GlobalTable::resetAll() {
  for (const Entry& e : entries_) *e.value = 0;
}

GlobalTable& globals() {
  static GlobalTable table;
  return table;
}

}  // namespace qv
