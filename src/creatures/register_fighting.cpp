/*
 * Registers the same component type once per table row, so the name and the row's address are what
 * tell one animal from another.
 */
#include "creatures/register_fighting.h"

#include <string>

#include "creatures/fighting_animal.h"
#include "creatures/fighting_tables.h"
#include "platform/core/component_type.h"

namespace qv {

void registerFightingAnimals() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry& r = componentRegistry();
  for (const fighting::Member& m : fighting::kMembers) {
    r.add<FightingAnimal>(std::string(m.name), order::kDefault, &m);
  }
}

}  // namespace qv
