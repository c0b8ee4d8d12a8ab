#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "platform/core/component_type.h"

namespace qv {

// The last guard of a level's edge ("Bounds", in each level group). Walls keep everything on the
// ground; should anything still drop below `floor` (a hazard knocked off a ramp, a body squeezed
// through a seam), it is put back, standing still, where it last stood on the ground inside the
// walkable `size`; anything found past the edge is put back just inside it. Either way a warning
// says what and where. It watches the played animal and every moving thing of its own level
// group: each object with a rigid body or a navigation agent.
class LevelBounds final : public Component {
 public:
  glm::vec2 size{100.0f, 100.0f};  // metres: width (x) and depth (z) of the walkable ground
  float floor = -3.0f;             // metres: height below which an object counts as fallen

  static void describe(FieldTableBuilder<LevelBounds>& t);

  void onStart() override;
  void onPhysicsStep() override;

 private:
  struct Watched {
    Ref<SceneObject> object;
    glm::vec3 lastOnGround;
  };

  bool inside(const glm::vec3& p) const;
  void watch(SceneObject& o);
  void collect(SceneObject& o);
  // Moves the object, standing still, to `near` kept off the edge, and says so.
  void putBack(SceneObject& o, const glm::vec3& from, const glm::vec3& near, std::string_view what);

  std::vector<Watched> watched_;  // filled once when the level starts
};

}  // namespace qv
