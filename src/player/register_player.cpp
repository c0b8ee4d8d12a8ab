/*
 * Registers the player's components in one call, delegating movement and small behaviours to their
 * own registrars. A static flag makes later calls return at once.
 */
#include "player/register_player.h"

#include "platform/core/component_type.h"
#include "player/cameras.h"
#include "player/player_button.h"
#include "player/player_collision.h"
#include "player/register_movement.h"
#include "player/register_small.h"

namespace qv {

void registerPlayerComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry& r = componentRegistry();
  r.add<PlayerCollision>("PlayerCollision");
  r.add<PlayerButton>("PlayerButton");
  // The cameras carry an explicit order value; the two components above use the registry's
  // default.
  r.add<PlayerCamera>("PlayerCamera", order::kCamera);
  r.add<CameraRotate>("CameraRotate", order::kCamera);
  r.add<MinimapCam>("MinimapCam", order::kCamera);
  registerPlayerMovement();
  registerSmallBehaviours();
}

}  // namespace qv
