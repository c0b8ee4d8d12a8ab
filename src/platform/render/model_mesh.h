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

// How finely round parts are cut, and which parts are too small to keep.
struct MeshDetail {
  int sides = 8;                // around a sphere, capsule, cylinder or cone
  int sphereRings = 4;          // from pole to pole; capsules get half on each cap
  float smallestPart_m = 0.0f;  // parts whose largest extent is below this are left out
};

// Close up: few enough facets that curves read as low-poly, enough that a head reads as round.
inline constexpr MeshDetail kNearDetail{8, 4, 0.0f};
// Far off, where a creature is a few dozen pixels tall: its silhouette, not its eyes.
inline constexpr MeshDetail kFarDetail{5, 2, 0.09f};

// Tessellation of every part of a model as indexed triangles, each vertex tagged with its joint
// so a pose moves it on the GPU. Faces share corners within a part: with normals taken per face
// in the shader, sharing costs no facet and saves most of the vertex work. Every triangle winds
// counter-clockwise seen from outside its part.
void buildModelMesh(const ModelDef& model, const MeshDetail& detail,
                    std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices);

// The triangles of one primitive (`size` full extents, centred at the origin, standing along Y)
// appended to `out` as positions, three per triangle.
void appendPrimitive(Shape shape, const glm::vec3& size, const MeshDetail& detail,
                     std::vector<glm::vec3>& out);

}  // namespace qv
