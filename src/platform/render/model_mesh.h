#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/model.h"

namespace qv {

// One corner of a flat-shaded triangle, in its joint's frame. Normals are not stored: the
// fragment shader takes each face's normal from the screen-space slope of its position, which
// gives the faceted look whatever the scale.
struct MeshVertex {
  glm::vec3 position{0.0f};
  std::uint8_t color[4] = {255, 255, 255, 255};
  std::uint16_t joint = 0;
  std::uint16_t pad = 0;
};

// Low-poly tessellation of every part of a model as separate triangles (no index buffer), each
// vertex tagged with its joint so a pose moves it on the GPU.
void buildModelMesh(const ModelDef& model, std::vector<MeshVertex>& out);

// The triangles of one primitive of unit placement (`size` full extents, centred at the origin,
// standing along Y) appended to `out` as positions, three per triangle.
void appendPrimitive(Shape shape, const glm::vec3& size, std::vector<glm::vec3>& out);

}  // namespace qv
