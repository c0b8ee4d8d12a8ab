/*
 * Fills the globals and the component registry that the console looks up by name, so it has to run
 * before any such lookup. Components given an order:: value state their place explicitly; the
 * others take the default of add.
 */
#include "register_game.h"

#include "creatures/register_fighting.h"
#include "creatures/register_prey.h"
#include "level/game_globals.h"
#include "level/game_manager.h"
#include "level/hud_element.h"
#include "platform/core/component_type.h"
#include "player/cameras.h"
#include "player/player_button.h"
#include "player/player_collision.h"
#include "player/register_movement.h"
#include "player/register_small.h"
#include "screens/register_flow_screens.h"
#include "screens/register_menu_screens.h"

namespace qv {

void registerGameComponents() {
  // The flag is set before the work, so a second call, even one made during registration, returns
  // at once and adds nothing twice.
  static bool done = false;
  if (done) return;
  done = true;
  registerGameGlobals();
  ComponentRegistry& r = componentRegistry();
  r.add<GameManager>("GameManager", order::kLevelController);
  r.add<HudElement>("HudElement");
  r.add<PlayerCollision>("PlayerCollision");
  r.add<PlayerButton>("PlayerButton");
  r.add<PlayerCamera>("PlayerCamera", order::kCamera);
  r.add<CameraRotate>("CameraRotate", order::kCamera);
  r.add<MinimapCam>("MinimapCam", order::kCamera);
  registerPlayerMovement();
  registerPreyAndCivilians();
  registerFightingAnimals();
  registerSmallBehaviours();
  registerMenuScreens();
  registerFlowScreens();
}

}  // namespace qv
