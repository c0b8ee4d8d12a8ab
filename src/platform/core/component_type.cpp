/*
 * Finds registered component types by scanning in registration order, so among types with equal
 * names or one shared C++ class the first registered wins.
 */
#include "platform/core/component_type.h"

namespace qv {

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  for (const auto& t : types_) {
    if (t->name() == name) return t.get();
  }
  return nullptr;
}

const ComponentType* ComponentRegistry::find(const std::type_info& cppType) const {
  for (const auto& t : types_) {
    if (t->isA(cppType)) return t.get();
  }
  return nullptr;
}

ComponentRegistry& componentRegistry() {
  static ComponentRegistry registry;
  return registry;
}

}  // namespace qv
