/*
 * Builds indexed triangle meshes from a model's parts. appendPrimitive writes a shape as a plain
 * list of triangle corners centred on the origin, using the box, sphere band, tube and disc
 * helpers. buildModelMesh then places those corners in the joint's frame, merges equal ones and
 * emits indices. Triangles wind counter-clockwise seen from outside, and the helpers share `ring`
 * so that neighbouring faces get matching points.
 */
#include "platform/render/model_mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace qv {

namespace {

// Corners go counter-clockwise seen from the visible side; the two triangles share the a-c
// diagonal.
void quad(std::vector<glm::vec3>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
  out.insert(out.end(), {a, b, c, a, c, d});
}

// Point `i` of `sides` around the Y axis, starting at +Z and turning towards +X.
glm::vec3 ring(int i, int sides, float rx, float rz, float y) {
  // The modulo makes point `sides` the very same floats as point 0, so the seam closes and its
  // vertices merge. With 8 sides, point 2 is at 90 degrees, on +X.
  const float angle = glm::two_pi<float>() * static_cast<float>(i % sides) / sides;
  return {std::sin(angle) * rx, y, std::cos(angle) * rz};
}

void appendBox(const glm::vec3& h, std::vector<glm::vec3>& out) {
  const glm::vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z},
                          {-h.x, h.y, -h.z},  {-h.x, -h.y, h.z}, {h.x, -h.y, h.z},
                          {h.x, h.y, h.z},    {-h.x, h.y, h.z}};
  quad(out, p[0], p[3], p[2], p[1]);  // back
  quad(out, p[4], p[5], p[6], p[7]);  // front
  quad(out, p[0], p[4], p[7], p[3]);  // left
  quad(out, p[1], p[2], p[6], p[5]);  // right
  quad(out, p[3], p[7], p[6], p[2]);  // top
  quad(out, p[0], p[1], p[5], p[4]);  // bottom
}

// Latitude bands from `lat0` to `lat1` (radians from the equator) of an ellipsoid of
// half-extents r, its equator lifted by `lift`.
void appendSphereBand(const glm::vec3& r, float lat0, float lat1, int bands, int sides, float lift,
                      std::vector<glm::vec3>& out) {
  const float halfPi = glm::half_pi<float>();
  for (int j = 0; j < bands; ++j) {
    const float a0 = lat0 + (lat1 - lat0) * static_cast<float>(j) / bands;
    const float a1 = lat0 + (lat1 - lat0) * static_cast<float>(j + 1) / bands;
    const bool bottomPole = std::abs(a0 + halfPi) < 1e-5f;
    const bool topPole = std::abs(a1 - halfPi) < 1e-5f;
    // The cosine of a float half pi is not exactly 0; forcing it makes all the points of the pole
    // ring coincide, so they merge into one vertex.
    const float c0 = bottomPole ? 0.0f : std::cos(a0);
    const float c1 = topPole ? 0.0f : std::cos(a1);
    const float y0 = std::sin(a0) * r.y + lift;
    const float y1 = std::sin(a1) * r.y + lift;
    for (int i = 0; i < sides; ++i) {
      const glm::vec3 p00 = ring(i, sides, r.x * c0, r.z * c0, y0);
      const glm::vec3 p10 = ring(i + 1, sides, r.x * c0, r.z * c0, y0);
      const glm::vec3 p01 = ring(i, sides, r.x * c1, r.z * c1, y1);
      const glm::vec3 p11 = ring(i + 1, sides, r.x * c1, r.z * c1, y1);
      // At a pole one edge of the quad has no length, so a single triangle per side is enough.
      if (topPole) {
        out.insert(out.end(), {p00, p10, p01});
      } else if (bottomPole) {
        out.insert(out.end(), {p00, p11, p01});
      } else {
        quad(out, p00, p10, p11, p01);
      }
    }
  }
}

// The side wall only, open at both ends. A top radius of 0 makes a cone, with one triangle per
// side meeting at the tip.
void appendTube(float rx0, float rz0, float y0, float rx1, float rz1, float y1, int sides,
                std::vector<glm::vec3>& out) {
  for (int i = 0; i < sides; ++i) {
    const glm::vec3 b0 = ring(i, sides, rx0, rz0, y0);
    const glm::vec3 b1 = ring(i + 1, sides, rx0, rz0, y0);
    const glm::vec3 t0 = ring(i, sides, rx1, rz1, y1);
    const glm::vec3 t1 = ring(i + 1, sides, rx1, rz1, y1);
    if (rx1 <= 0.0f) {
      out.insert(out.end(), {b0, b1, t0});
    } else {
      quad(out, b0, b1, t1, t0);
    }
  }
}

// A fan around the centre; `up` picks the winding, so the disc faces +Y or -Y.
void appendDisc(float rx, float rz, float y, bool up, int sides, std::vector<glm::vec3>& out) {
  const glm::vec3 c(0.0f, y, 0.0f);
  for (int i = 0; i < sides; ++i) {
    const glm::vec3 a = ring(i, sides, rx, rz, y);
    const glm::vec3 b = ring(i + 1, sides, rx, rz, y);
    if (up) {
      out.insert(out.end(), {c, a, b});
    } else {
      out.insert(out.end(), {c, b, a});
    }
  }
}

}  // namespace

void appendPrimitive(Shape shape, const glm::vec3& size, const MeshDetail& detail,
                     std::vector<glm::vec3>& out) {
  const glm::vec3 h = size * 0.5f;
  const float halfPi = glm::half_pi<float>();
  const int sides = std::max(3, detail.sides);
  // At least 3 sides are needed to enclose an area, and at least 2 rings so that each capsule cap,
  // which gets rings / 2 bands, has one.
  const int rings = std::max(2, detail.sphereRings);
  switch (shape) {
    case Shape::Box:
      appendBox(h, out);
      break;
    case Shape::Sphere:
      appendSphereBand(h, -halfPi, halfPi, rings, sides, 0.0f, out);
      break;
    case Shape::Capsule: {
      // Caps are half-spheres as wide as the capsule, inside its full height.
      const float cap = std::min(h.x, h.y);
      // Size (1, 3, 1) gives a cap of 0.5 and a body of 1: the tube spans -1 to 1 and the caps
      // reach 1.5. When the height is no more than the width, body is 0 and the two caps meet
      // without a tube.
      const float body = h.y - cap;
      const glm::vec3 r(h.x, cap, h.z);
      appendSphereBand(r, 0.0f, halfPi, rings / 2, sides, body, out);
      if (body > 0.0f) appendTube(h.x, h.z, -body, h.x, h.z, body, sides, out);
      appendSphereBand(r, -halfPi, 0.0f, rings / 2, sides, -body, out);
      break;
    }
    case Shape::Cylinder:
      appendTube(h.x, h.z, -h.y, h.x, h.z, h.y, sides, out);
      appendDisc(h.x, h.z, h.y, true, sides, out);
      appendDisc(h.x, h.z, -h.y, false, sides, out);
      break;
    case Shape::Cone:
      appendTube(h.x, h.z, -h.y, 0.0f, 0.0f, h.y, sides, out);
      appendDisc(h.x, h.z, -h.y, false, sides, out);
      break;
  }
}

// Replaces whatever the two vectors held. Positions stay in each joint's own frame, so the joint's
// matrix must still be applied to them.
void buildModelMesh(const ModelDef& model, const MeshDetail& detail,
                    std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices) {
  vertices.clear();
  indices.clear();
  std::vector<glm::vec3> corners;
  for (std::size_t j = 0; j < model.joints.size(); ++j) {
    for (const ModelPart& part : model.joints[j].parts) {
      // The longest side decides, so with a limit of 0.1 a 0.05 x 0.05 x 2 pole is kept.
      const float extent = std::max({part.size.x, part.size.y, part.size.z});
      if (extent < detail.smallestPart_m) continue;
      corners.clear();
      appendPrimitive(part.shape, part.size, detail, corners);
      MeshVertex v;
      v.joint = static_cast<std::uint16_t>(j);
      for (int c = 0; c < 3; ++c) {
        const float channel = std::clamp(part.color[c], 0.0f, 1.0f);
        v.color[c] = static_cast<std::uint8_t>(std::lround(channel * 255.0f));
      }
      const std::size_t first = vertices.size();
      for (const glm::vec3& p : corners) {
        v.position = part.offset + part.rotation * p;
        // The search covers only the current part, since other parts may differ in colour or
        // joint. It compares exactly, relying on shared corners having equal coordinates: a box's
        // 36 corners become 8 vertices and 36 indices.
        std::size_t at = first;
        while (at < vertices.size() && vertices[at].position != v.position) ++at;
        if (at == vertices.size()) vertices.push_back(v);
        indices.push_back(static_cast<std::uint32_t>(at));
      }
    }
  }
}

}  // namespace qv
