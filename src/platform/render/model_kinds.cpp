/*
 * Builds each named model's GPU meshes once and refills its instance buffer from the runs gathered
 * for a frame. resolve turns a name into a lasting index and builds the kind the first time;
 * upload then joins that kind's runs into the one buffer that both its meshes read. Building,
 * uploading and destruction all call OpenGL, so they need the context current.
 */
#include "platform/render/model_kinds.h"

#include <array>
#include <cstddef>

#include "platform/core/log.h"
#include "platform/render/pose.h"

namespace qv {

namespace {

// Models drawn as ground: their colour varies with world position.
constexpr std::array<std::string_view, 3> kTerrainModels = {"ground", "sand", "path"};

// Water wins over the name list, so a model called "sand" with the water material is drawn as
// water.
Surface surfaceOf(const ModelDef& def) {
  if (def.material == Material::Water) return Surface::Water;
  for (std::string_view name : kTerrainModels) {
    if (def.name == name) return Surface::Terrain;
  }
  return Surface::Plain;
}

// Sets up four floats read from the buffer bound to GL_ARRAY_BUFFER, recorded in the bound vertex
// array, so both must be bound first. The divisor of 1 advances the attribute once per instance
// instead of once per vertex.
void instanceAttribute(GLuint location, std::size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(ModelInstance),
                        reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(location, 1);
}

}  // namespace

bool ModelKind::empty() const {
  for (const auto& r : runs) {
    if (!r.empty()) return false;
  }
  return true;
}

// ModelKind does not free its own GL objects, so kinds_ can move its elements as it grows without
// deleting them. The names are released here alone.
ModelKinds::~ModelKinds() {
  for (ModelKind& k : kinds_) {
    for (KindMesh* m : {&k.nearMesh, &k.farMesh}) {
      glDeleteVertexArrays(1, &m->vertexArray);
      glDeleteBuffers(1, &m->vertexBuffer);
      glDeleteBuffers(1, &m->indexBuffer);
    }
    glDeleteBuffers(1, &k.instanceBuffer);
  }
}

// Building a kind may reallocate kinds_, so a reference from operator[] must not be held across
// this call; indices stay valid.
int ModelKinds::resolve(std::string_view name) {
  if (name.empty()) return -1;  // no model chosen: nothing to draw, nothing to report
  if (auto it = byName_.find(std::string(name)); it != byName_.end()) return it->second;
  const ModelDef* def = library_.find(name);
  int index = -1;
  if (def) {
    index = static_cast<int>(kinds_.size());
    kinds_.emplace_back();
    kinds_.back().def = def;
    build(kinds_.back());
  } else {
    logWarning("RENDER", "no model \"" + std::string(name) + "\" in " + library_.folder().string() +
                             "; objects showing it draw nothing");
  }
  // A failure is stored too, as -1, so a missing model is looked up and warned about once.
  byName_.emplace(std::string(name), index);
  return index;
}

void ModelKinds::build(ModelKind& kind) {
  const ModelDef& def = *kind.def;
  kind.surface = surfaceOf(def);
  kind.restJoints.resize(def.joints.size());
  // A default PoseInput gives the rest pose, which buildMesh needs for baking static models.
  poseJoints(def, PoseInput{}, kind.restJoints);
  if (def.joints.size() > maxJoints_) maxJoints_ = def.joints.size();
  kind.jointCount = def.rig == Rig::Static ? 1 : def.joints.size();
  kind.boundsCentre = (def.boundsMin + def.boundsMax) * 0.5f;
  // Half the box's diagonal: bounds from (-1, 0, -2) to (1, 2, 2) give centre (0, 1, 0) and radius
  // about 2.45.
  kind.boundsRadius = glm::length(def.boundsMax - def.boundsMin) * 0.5f;
  float largest = 0.0f;
  for (const ModelJoint& joint : def.joints) {
    for (const ModelPart& part : joint.parts) {
      const float volume = part.size.x * part.size.y * part.size.z;
      // On a tie the earlier part stays the largest. Volume is that of the enclosing box, whatever
      // the shape.
      if (volume <= largest) continue;
      largest = volume;
      kind.boxy = part.shape == Shape::Box;
    }
  }
  // Created before the meshes, whose vertex arrays record this buffer; its storage comes with the
  // first upload.
  glGenBuffers(1, &kind.instanceBuffer);
  buildMesh(kind, kNearDetail, kind.nearMesh);
  buildMesh(kind, kFarDetail, kind.farMesh);
  // Only after both meshes are baked: they index the full list of rest joints, which now shrinks
  // to the single identity matrix that joint 0 refers to.
  if (def.rig == Rig::Static) kind.restJoints.assign(1, glm::mat4(1.0f));
}

void ModelKinds::buildMesh(const ModelKind& kind, const MeshDetail& detail, KindMesh& mesh) {
  const ModelDef& def = *kind.def;
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  buildModelMesh(def, detail, vertices, indices);
  if (def.rig == Rig::Static) {
    // Never posed: the rest pose goes into the vertices, leaving one matrix per instance.
    for (MeshVertex& v : vertices) {
      v.position = glm::vec3(kind.restJoints[v.joint] * glm::vec4(v.position, 1.0f));
      v.joint = 0;
    }
  }
  mesh.indexCount = static_cast<GLsizei>(indices.size());
  glGenVertexArrays(1, &mesh.vertexArray);
  glGenBuffers(1, &mesh.vertexBuffer);
  glGenBuffers(1, &mesh.indexBuffer);
  glBindVertexArray(mesh.vertexArray);
  // The index buffer binding belongs to the vertex array, so that has to be bound first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
               vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribIPointer(2, 1, GL_UNSIGNED_SHORT, sizeof(MeshVertex),
                         reinterpret_cast<const void*>(offsetof(MeshVertex, joint)));
  // Attributes 0 to 2 keep the vertex buffer that was bound when they were set.
  glBindBuffer(GL_ARRAY_BUFFER, kind.instanceBuffer);
  instanceAttribute(3, offsetof(ModelInstance, tint));
  instanceAttribute(4, offsetof(ModelInstance, params));
  instanceAttribute(5, offsetof(ModelInstance, scale));
  instanceAttribute(6, offsetof(ModelInstance, flash));
  glBindVertexArray(0);
}

void ModelKinds::upload(ModelKind& kind) {
  kind.upload.clear();
  // Joined in Run order. Runs of 3, 2, 4 and 1 instances start at 0, 3, 5 and 9, so the main
  // view's near mesh covers 3 to 8 and the minimap 5 to 9.
  for (const auto& r : kind.runs) kind.upload.insert(kind.upload.end(), r.begin(), r.end());
  if (kind.upload.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, kind.instanceBuffer);
  const auto bytes = static_cast<GLsizeiptr>(kind.upload.size() * sizeof(ModelInstance));
  if (kind.upload.size() > kind.instanceCapacity) {
    // Counted in instances, not bytes. Taking the vector's capacity rather than its size leaves
    // any slack for later frames, and the buffer keeps its name, so the vertex arrays stay valid.
    kind.instanceCapacity = kind.upload.capacity();
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(kind.instanceCapacity * sizeof(ModelInstance)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, kind.upload.data());
}

}  // namespace qv
