#pragma once

#include "platform/core/component_type.h"

namespace qv {

// Put on a level's root object: when the scene starts, the navmesh is built (or taken from the
// cache) from the colliders below it. Non-trigger static colliders on kWalkableLayer are the
// ground, every other non-trigger static collider an obstacle. With activeOnly only objects
// active in the hierarchy at that moment count, so a scene that shows one level group of many
// builds that level's mesh.
class NavMeshSurface final : public Component {
 public:
  bool activeOnly = false;

  static void describe(FieldTableBuilder<NavMeshSurface>& t);

  void onStart() override;
};

}  // namespace qv
