/*
 * Fills the shared component registry with the creature classes, leaving the table-driven groups
 * to two helpers; a static flag makes every call after the first return at once.
 */
#include "creatures/register_creatures.h"

#include "creatures/light_enemy.h"
#include "creatures/patrol_guard.h"
#include "creatures/register_fighting.h"
#include "creatures/register_prey.h"
#include "platform/core/component_type.h"

namespace qv {

void registerCreatures() {
  static bool done = false;
  if (done) return;
  done = true;
  registerPreyAndCivilians();
  registerFightingAnimals();
  ComponentRegistry& r = componentRegistry();
  r.add<AICheck>("AICheck");
  r.add<LightEnemy>("LightEnemy");
}

}  // namespace qv
