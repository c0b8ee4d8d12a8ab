/*
 * Adds the level's component types to the component registry on the first call; the static flag is
 * set before any registration, so a later call returns immediately.
 */
#include "level/register_level.h"

#include "base/game_globals.h"
#include "level/game_manager.h"
#include "level/hud_element.h"
#include "level/level_bounds.h"
#include "platform/core/component_type.h"

namespace qv {

void registerLevelComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  registerGameGlobals();
  ComponentRegistry& r = componentRegistry();
  r.add<GameManager>("GameManager", order::kLevelController);
  r.add<HudElement>("HudElement");
  r.add<LevelBounds>("LevelBounds");
}

}  // namespace qv
