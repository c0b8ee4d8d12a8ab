#include "platform/render/model_mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace qv {

namespace {

// Few enough sides that curved parts read as facets, enough that a head still reads as round.
constexpr int kRoundSides = 10;
constexpr int kSphereRings = 6;

void quad(std::vector<glm::vec3>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
  out.insert(out.end(), {a, b, c, a, c, d});
}

glm::vec3 ring(float angle, float rx, float rz, float y) {
  return {std::sin(angle) * rx, y, std::cos(angle) * rz};
}

float sideAngle(int i) {
  return glm::two_pi<float>() * static_cast<float>(i) / kRoundSides;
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

// A band of latitude rings from `lat0` to `lat1` (radians from the equator) of an ellipsoid of
// half-extents r, its equator lifted by `lift`.
void appendSphereBand(const glm::vec3& r, float lat0, float lat1, int rings, float lift,
                      std::vector<glm::vec3>& out) {
  for (int j = 0; j < rings; ++j) {
    const float a0 = lat0 + (lat1 - lat0) * static_cast<float>(j) / rings;
    const float a1 = lat0 + (lat1 - lat0) * static_cast<float>(j + 1) / rings;
    const float y0 = std::sin(a0) * r.y + lift;
    const float y1 = std::sin(a1) * r.y + lift;
    const float c0 = std::cos(a0);
    const float c1 = std::cos(a1);
    for (int i = 0; i < kRoundSides; ++i) {
      const glm::vec3 p00 = ring(sideAngle(i), r.x * c0, r.z * c0, y0);
      const glm::vec3 p10 = ring(sideAngle(i + 1), r.x * c0, r.z * c0, y0);
      const glm::vec3 p01 = ring(sideAngle(i), r.x * c1, r.z * c1, y1);
      const glm::vec3 p11 = ring(sideAngle(i + 1), r.x * c1, r.z * c1, y1);
      if (c1 < 1e-4f) {
        out.insert(out.end(), {p00, p10, p01});
      } else if (c0 < 1e-4f) {
        out.insert(out.end(), {p00, p11, p01});
      } else {
        quad(out, p00, p10, p11, p01);
      }
    }
  }
}

void appendTube(float rx0, float rz0, float y0, float rx1, float rz1, float y1,
                std::vector<glm::vec3>& out) {
  for (int i = 0; i < kRoundSides; ++i) {
    const glm::vec3 b0 = ring(sideAngle(i), rx0, rz0, y0);
    const glm::vec3 b1 = ring(sideAngle(i + 1), rx0, rz0, y0);
    const glm::vec3 t0 = ring(sideAngle(i), rx1, rz1, y1);
    const glm::vec3 t1 = ring(sideAngle(i + 1), rx1, rz1, y1);
    if (rx1 <= 0.0f) {
      out.insert(out.end(), {b0, b1, t0});
    } else {
      quad(out, b0, b1, t1, t0);
    }
  }
}

void appendDisc(float rx, float rz, float y, bool up, std::vector<glm::vec3>& out) {
  const glm::vec3 c(0.0f, y, 0.0f);
  for (int i = 0; i < kRoundSides; ++i) {
    const glm::vec3 a = ring(sideAngle(i), rx, rz, y);
    const glm::vec3 b = ring(sideAngle(i + 1), rx, rz, y);
    if (up) {
      out.insert(out.end(), {c, a, b});
    } else {
      out.insert(out.end(), {c, b, a});
    }
  }
}

}  // namespace

void appendPrimitive(Shape shape, const glm::vec3& size, std::vector<glm::vec3>& out) {
  const glm::vec3 h = size * 0.5f;
  const float halfPi = glm::half_pi<float>();
  switch (shape) {
    case Shape::Box:
      appendBox(h, out);
      break;
    case Shape::Sphere:
      appendSphereBand(h, -halfPi, halfPi, kSphereRings, 0.0f, out);
      break;
    case Shape::Capsule: {
      // Caps are half-spheres as wide as the capsule, inside its full height.
      const float cap = std::min(h.x, h.y);
      const float body = h.y - cap;
      const glm::vec3 r(h.x, cap, h.z);
      appendSphereBand(r, 0.0f, halfPi, kSphereRings / 2, body, out);
      appendTube(h.x, h.z, -body, h.x, h.z, body, out);
      appendSphereBand(r, -halfPi, 0.0f, kSphereRings / 2, -body, out);
      break;
    }
    case Shape::Cylinder:
      appendTube(h.x, h.z, -h.y, h.x, h.z, h.y, out);
      appendDisc(h.x, h.z, h.y, true, out);
      appendDisc(h.x, h.z, -h.y, false, out);
      break;
    case Shape::Cone:
      appendTube(h.x, h.z, -h.y, 0.0f, 0.0f, h.y, out);
      appendDisc(h.x, h.z, -h.y, false, out);
      break;
  }
}

void buildModelMesh(const ModelDef& model, std::vector<MeshVertex>& out) {
  out.clear();
  std::vector<glm::vec3> corners;
  for (std::size_t j = 0; j < model.joints.size(); ++j) {
    for (const ModelPart& part : model.joints[j].parts) {
      corners.clear();
      appendPrimitive(part.shape, part.size, corners);
      MeshVertex v;
      v.joint = static_cast<std::uint16_t>(j);
      for (int c = 0; c < 3; ++c) {
        const float channel = std::clamp(part.color[c], 0.0f, 1.0f);
        v.color[c] = static_cast<std::uint8_t>(std::lround(channel * 255.0f));
      }
      for (const glm::vec3& p : corners) {
        v.position = part.offset + part.rotation * p;
        out.push_back(v);
      }
    }
  }
}

}  // namespace qv
