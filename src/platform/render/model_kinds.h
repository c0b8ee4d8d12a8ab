#pragma once

#include <GLES3/gl3.h>

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/model.h"

namespace qv {

// What a draw of one instance needs beyond its joint matrices, laid out as the model shader's
// per-instance attributes.
struct ModelInstance {
  glm::vec4 tint{1.0f};
  glm::vec4 params{0.0f};  // joint base, unlit, wall pattern, surface kind
  glm::vec4 scale{1.0f};   // model-space scale (water's rim is measured in metres)
};

enum class Surface : int { Plain = 0, Terrain = 1, Water = 2 };

// One model kind on the GPU: its triangles once, an instance buffer refilled each frame, and the
// instances gathered for the frame being drawn.
struct ModelKind {
  const ModelDef* def = nullptr;
  Surface surface = Surface::Plain;
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint instanceBuffer = 0;
  GLsizei vertexCount = 0;
  std::size_t instanceCapacity = 0;
  std::vector<glm::mat4> restJoints;  // model space, for models that never pose
  glm::vec3 boundsCentre{0.0f};
  float boundsRadius = 0.0f;
  // The frame's instances: seen by the main view only, by both views, by the minimap only. The
  // main view draws the first two runs, the minimap the last two.
  std::vector<ModelInstance> mainOnly, both, minimapOnly;
  std::vector<ModelInstance> upload;
};

// Model kinds by name, built on first use; a name with no model is reported once and resolves
// to -1 from then on.
class ModelKinds {
 public:
  explicit ModelKinds(ModelLibrary& library) : library_(library) {}
  ~ModelKinds();
  ModelKinds(const ModelKinds&) = delete;
  ModelKinds& operator=(const ModelKinds&) = delete;

  int resolve(std::string_view name);
  ModelKind& operator[](int index) { return kinds_[static_cast<std::size_t>(index)]; }
  int size() const { return static_cast<int>(kinds_.size()); }
  std::size_t maxJoints() const { return maxJoints_; }

  // Copies `kind`'s instances, in view order, into its buffer (grown only when it overflows).
  void upload(ModelKind& kind);

 private:
  void build(ModelKind& kind);

  ModelLibrary& library_;
  std::vector<ModelKind> kinds_;
  std::unordered_map<std::string, int> byName_;
  std::size_t maxJoints_ = 1;
};

}  // namespace qv
