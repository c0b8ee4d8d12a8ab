/*
 * Looks up fields and handlers by exact name in the order they were added; the first of any
 * duplicates wins.
 */
#include "platform/core/field_table.h"

namespace qv {

const FieldAccess* FieldTable::field(std::string_view name) const {
  for (const auto& f : fields_) {
    if (f->name() == name) return f.get();
  }
  return nullptr;
}

const HandlerAccess* FieldTable::handler(std::string_view name) const {
  for (const auto& h : handlers_) {
    if (h->name() == name) return h.get();
  }
  return nullptr;
}

}  // namespace qv
