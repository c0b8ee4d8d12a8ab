/*
 * Adds the two navigation components to the component registry; a static flag set on the first
 * call makes later calls return without adding them again.
 */
#include "platform/scene_navigation/register_scene_navigation.h"

#include "platform/core/component_type.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/scene_navigation/nav_mesh_surface.h"

namespace qv {

void registerSceneNavigationComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry& r = componentRegistry();
  r.add<NavMeshAgent>("NavMeshAgent");
  r.add<NavMeshSurface>("NavMeshSurface");
}

}  // namespace qv
