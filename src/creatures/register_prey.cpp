/*
 * Turns two tables into component registrations, with one shared component type behind each table.
 */
#include "creatures/register_prey.h"

#include <string>

#include "creatures/civilian.h"
#include "creatures/creature_tables.h"
#include "creatures/grazing_animal.h"
#include "platform/core/component_type.h"

namespace qv {

void registerPreyAndCivilians() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry& r = componentRegistry();
  for (const prey::GrazingRow& row : prey::kGrazingAnimals) {
    // The loop variable is a reference, so &row is the address of the table's own row and not of a
    // copy that ends with the iteration.
    r.add<GrazingAnimal>(std::string(row.className), order::kDefault, &row);
  }
  for (const prey::CivilianRow& row : prey::kCivilians) {
    r.add<Civilian>(std::string(row.className), order::kDefault, &row);
  }
}

}  // namespace qv
