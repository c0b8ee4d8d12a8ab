/*
 * Gathers the registration of the level, player, creature and screen components into one call,
 * which Game's constructor makes before any scene loads.
 */
#include "run/register_game.h"

#include "creatures/register_creatures.h"
#include "level/register_level.h"
#include "player/register_player.h"
#include "screens/register_flow_screens.h"
#include "screens/register_menu_screens.h"

namespace qv {

void registerGameComponents() {
  registerLevelComponents();
  registerPlayerComponents();
  registerCreatures();
  registerMenuScreens();
  registerFlowScreens();
}

}  // namespace qv
