/*
 * Starts the navmesh build for a level: at scene start it hands its own object to the navigation
 * service as the root, or does nothing without that service.
 */
#include "platform/scene_navigation/nav_mesh_surface.h"

#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/scene_navigation/scene_navigation.h"

namespace qv {

void NavMeshSurface::describe(FieldTableBuilder<NavMeshSurface>& t) {
  t.field("activeOnly", &NavMeshSurface::activeOnly,
          "only objects active in the hierarchy when the scene starts count");
}

void NavMeshSurface::onStart() {
  if (SceneNavigation* nav = services().navigation) nav->buildFrom(object(), activeOnly);
}

}  // namespace qv
