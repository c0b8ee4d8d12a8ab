#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/model.h"
#include "platform/render/model_mesh.h"

namespace qv {

// What a draw of one instance needs beyond its joint matrices, laid out as the model shader's
// per-instance attributes.
struct ModelInstance {
  glm::vec4 tint{1.0f};
  glm::vec4 params{0.0f};  // first joint row in the frame's posed rows, unlit, pattern, surface
  glm::vec4 scale{1.0f};   // model-space scale (water's rim is measured in metres)
  glm::vec4 flash{0.0f};   // x: how far towards white-hot a struck body is drawn, 0..1
};

enum class Surface : int { Plain = 0, Terrain = 1, Water = 2 };

// The frame's instances of a kind in the order they sit in its instance buffer, so that each
// view's draws are contiguous runs: the main view draws the far mesh over MainFar and the near
// mesh over MainNear and Both; the minimap draws the near mesh over Both and MinimapOnly.
enum class Run : int { MainFar, MainNear, Both, MinimapOnly, Count };

// Triangles of one level of detail, with the vertex array that reads them with the kind's
// instance buffer.
struct KindMesh {
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
};

// One model kind on the GPU: its triangles once per level of detail, an instance buffer refilled
// each frame, and the instances gathered for the frame being drawn.
struct ModelKind {
  const ModelDef* def = nullptr;
  Surface surface = Surface::Plain;
  KindMesh nearMesh, farMesh;
  GLuint instanceBuffer = 0;
  std::size_t instanceCapacity = 0;
  std::vector<glm::mat4> restJoints;  // model space, for models that never pose
  std::size_t jointCount = 1;         // matrices per instance: 1 for static models, baked at rest
  std::size_t blockBase = 0;          // this frame's first row in the joint block
  std::size_t blockStride = 0;        // rows per instance in the joint block, aligned
  glm::vec3 boundsCentre{0.0f};
  float boundsRadius = 0.0f;
  bool boxy = false;       // its largest part is a box: a building's footprint, not a tree's
  bool patterned = false;  // some of this frame's instances wear a wall pattern
  std::array<std::vector<ModelInstance>, static_cast<std::size_t>(Run::Count)> runs;
  std::vector<ModelInstance> upload;

  std::vector<ModelInstance>& run(Run r) { return runs[static_cast<std::size_t>(r)]; }
  std::size_t count(Run r) const { return runs[static_cast<std::size_t>(r)].size(); }
  bool empty() const;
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
  void buildMesh(const ModelKind& kind, const MeshDetail& detail, KindMesh& mesh);

  ModelLibrary& library_;
  std::vector<ModelKind> kinds_;
  std::unordered_map<std::string, int> byName_;
  std::size_t maxJoints_ = 1;
};

}  // namespace qv
