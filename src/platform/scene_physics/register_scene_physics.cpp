/*
 * Adds this folder's components to the component registry under fixed names, which pair each C++
 * type with its string.
 */
#include "platform/scene_physics/register_scene_physics.h"

#include "platform/core/component_type.h"
#include "platform/scene_physics/character_controller.h"
#include "platform/scene_physics/collider.h"
#include "platform/scene_physics/rigidbody.h"

namespace qv {

void registerScenePhysicsComponents() {
  // Shared by all calls, so only the first one reaches the registry.
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry& r = componentRegistry();
  r.add<BoxCollider>("BoxCollider");
  r.add<SphereCollider>("SphereCollider");
  r.add<CapsuleCollider>("CapsuleCollider");
  r.add<MeshCollider>("MeshCollider");
  r.add<Rigidbody>("Rigidbody");
  r.add<CharacterController>("CharacterController");
}

}  // namespace qv
