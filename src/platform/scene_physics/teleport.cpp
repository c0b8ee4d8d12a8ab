/*
 * Puts the player at a target's position through the component that governs its pose, the
 * controller before the Rigidbody, so that its physics body jumps too; with neither, only the
 * transform is set.
 */
#include "platform/scene_physics/teleport.h"

#include "platform/scene_physics/character_controller.h"
#include "platform/scene_physics/rigidbody.h"

namespace qv {

bool teleportToObject(Scene& scene, SceneObject& target) {
  static const Name kPlayerTag("Player");
  SceneObject* player = scene.findWithTag(kPlayerTag);
  if (!player) return false;
  const glm::vec3 to = target.transform().position();
  if (auto* cc = player->getComponent<CharacterController>()) {
    cc->teleport(to);
  } else if (auto* rb = player->getComponent<Rigidbody>()) {
    rb->setPosition(to);
  } else {
    player->transform().setPosition(to);
  }
  return true;
}

}  // namespace qv
