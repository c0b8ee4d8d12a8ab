/*
 * Adds both movement components to the component registry under their scene names; repeat calls
 * return early.
 */
#include "player/register_movement.h"

#include "platform/core/component_type.h"
#include "player/player_movement.h"

namespace qv {

void registerPlayerMovement() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry& r = componentRegistry();
  r.add<PlayerMovement1>("PlayerMovement1");
  r.add<PlayerMovement>("PlayerMovement");
}

}  // namespace qv
