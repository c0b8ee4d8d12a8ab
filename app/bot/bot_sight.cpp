/*
 * Decides whether a creature is visible to a player by two independent tests, the minimap's circle
 * and the camera's view. resolve() has to find both components first, and look() then refreshes
 * the frame's view and circle. shows() only reads what look() left behind.
 */
#include "bot/bot_sight.h"

#include <cmath>

#include "level/game_manager.h"
#include "platform/core/float_math.h"
#include "platform/core/scene_object.h"
#include "platform/scene_view/view_components.h"
#include "platform/ui/minimap.h"

namespace qv {
namespace {

// A creature is seen when any of a body this size round a point this high above its feet is.
constexpr float kBodyHeight = 1.0f;
constexpr float kBodyRadius = 1.0f;

}  // namespace

void BotSight::resolve(const GameManager& game) {
  if (const SceneObject* cam = game.PlayerCam.get()) camera_ = cam->getComponent<Camera>();
  if (const SceneObject* map = game.Minimap.get()) minimap_ = map->getComponent<Minimap>();
}

void BotSight::look(glm::vec2 screen_px) {
  const Camera* camera = camera_.get();
  cameraOn_ = camera && camera->isActiveAndEnabled() && screen_px.y > 0.0f;
  if (cameraOn_)
    view_ = cameraView(*camera, camera->object().transform(), screen_px.x / screen_px.y);
  mapRadius_ = 0.0f;
  if (const Minimap* map = minimap_.get(); map && map->isActiveAndEnabled()) {
    if (const SceneObject* centre = map->target()) {
      mapCentre_ = centre->transform().position();
      mapRadius_ = map->worldRadius;
    }
  }
}

bool BotSight::shows(const glm::vec3& at) const {
  // Distance is taken on the ground plane, so height does not count on the map. A radius of zero,
  // left by look() when the map is off or has no target, skips this test.
  if (mapRadius_ > 0.0f && fmath::hypot(at.x - mapCentre_.x, at.z - mapCentre_.z) < mapRadius_)
    return true;
  return cameraOn_ && view_.sees(at + glm::vec3(0.0f, kBodyHeight, 0.0f), kBodyRadius);
}

}  // namespace qv
