#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <string>
#include <utility>

#include "platform/capture/png_writer.h"
#include "platform/core/component_type.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine/animator_component.h"
#include "platform/gfx/gl_context.h"
#include "platform/render/model_kinds.h"
#include "platform/render/object_states.h"
#include "platform/render/render_target.h"
#include "platform/render/view_components.h"
#include "platform/render/view_setup.h"
#include "platform/render/world_shaders.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace qv {

namespace {

// The daylight every view shares.
struct Light {
  glm::vec3 sunDir{0.5134f, 0.7935f, -0.3267f};  // unit length: high, to the right, behind
  glm::vec3 sunColor{0.78f, 0.7f, 0.56f};
  glm::vec3 skyColor{0.5f, 0.58f, 0.72f};
  glm::vec3 groundColor{0.4f, 0.37f, 0.3f};
  glm::vec3 horizon{0.8f, 0.88f, 0.93f};
  glm::vec3 zenith{0.33f, 0.58f, 0.9f};
};
const Light kLight;

constexpr int kMinimapSizePx = 256;
constexpr float kBarWidth_m = 1.2f;
constexpr float kBarHeight_m = 0.16f;
constexpr float kShadowStrength = 0.42f;
// A move longer than this in one frame is a teleport (a respawn), not a stride.
constexpr float kTeleport_m = 6.0f;
// Posed limbs reach past the rest bounds; culling leaves them this much room.
constexpr float kPoseSlack = 1.25f;

struct ShadowInstance {
  glm::vec4 centre{0.0f};  // world xyz, strength
  glm::vec4 shape{0.0f};   // half-size x and z, yaw, squareness
};

struct BarInstance {
  glm::vec4 centre{0.0f};  // world xyz, fill amount
  glm::vec4 size{0.0f};
  glm::vec4 color{0.0f};
};

struct InstanceLook {
  glm::vec4 tint{1.0f};
  glm::vec3 scale{1.0f};
  int pattern = 0;
  bool unlit = false;
};

struct LightUniforms {
  GLint sunDir = -1, sunColor = -1, skyColor = -1, groundColor = -1, horizon = -1, fog = -1,
        camPos = -1;
};

struct Program {
  GLuint id = 0;
  GLint viewProj = -1;
  LightUniforms light;
};

// The wall looks mainTexture may choose, by a stable hash of its name.
constexpr int kWallPatterns = 4;

int patternFor(const std::string& texture) {
  if (texture.empty()) return 0;
  std::uint32_t h = 2166136261u;
  for (char c : texture) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return 1 + static_cast<int>(h % kWallPatterns);
}

float maxScale(const glm::mat4& m) {
  return std::max(
      {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// One quad of two triangles as a strip of four corners, 0..1 or -1..1.
constexpr float kUnitQuad[] = {0, 0, 1, 0, 0, 1, 1, 1};
constexpr float kCentredQuad[] = {-1, -1, 1, -1, -1, 1, 1, 1};

}  // namespace

struct Renderer::Impl {
  GlContext& context;
  ModelKinds kinds;
  bool ready = false;

  Program model, sky, shadow, bar;
  GLint modelStride = -1, modelTime = -1, skyInvViewProj = -1, skyZenith = -1, barRight = -1,
        barUp = -1;
  // Posed joint rows as objects are placed, then regrouped by kind into the joint block.
  std::vector<glm::vec4> posedRows;
  std::vector<glm::vec4> blockRows;
  GLuint jointBlock = 0;
  std::size_t blockCapacity = 0;   // rows
  std::size_t blockRowsMax = 0;    // rows one draw may address
  std::size_t blockAlignRows = 1;  // binding offsets must be multiples of this many rows

  GLuint quadBuffers[2] = {0, 0};
  GLuint shadowArray = 0, shadowInstances = 0, barArray = 0, barInstances = 0, skyArray = 0;
  std::size_t shadowCapacity = 0, barCapacity = 0;
  std::vector<ShadowInstance> shadows;
  std::vector<BarInstance> bars;

  RenderTarget minimap;
  bool minimapDrawn = false;
  RenderTarget picture;
  // By model name, then size in pixels.
  std::map<std::string, std::vector<std::pair<int, GLuint>>, std::less<>> thumbnails;

  const ComponentType* meshType = nullptr;
  const ComponentType* cameraType = nullptr;
  const ComponentType* imageType = nullptr;
  const ComponentType* canvasType = nullptr;

  ObjectStates states;
  std::uint64_t frame = 0;
  struct Visit {
    SceneObject* object;
    const MeshRenderer* renderer;
  };
  std::vector<Visit> visits;
  std::vector<const Image*> worldBars;
  std::vector<glm::mat4> posed;
  std::vector<int> usedKinds;
  const Camera* mainCamera = nullptr;
  const Camera* minimapCamera = nullptr;
  RenderStats stats;

  Impl(GlContext& c, ModelLibrary& library) : context(c), kinds(library) {}
  ~Impl();

  bool setUp();
  bool linkAll();
  void walk(SceneObject& object, bool underCanvas);
  void gather(Scene& scene);
  void place(const ViewSetup& main, const ViewSetup* mini, float dt, float clock);
  void addInstance(int kindIndex, const InstanceLook& look, const glm::mat4& world,
                   std::span<const glm::mat4> joints, Run run, float eyeDistance);
  void uploadFrame();
  void useProgram(const Program& p, const ViewSetup& v) const;
  int drawModels(const ViewSetup& v, bool mainView, Surface surface, float clock);
  int drawRun(const ModelKind& kind, const KindMesh& mesh, std::size_t first, std::size_t count);
  int submittedTriangles = 0;
  int drawShadows(const ViewSetup& v);
  int drawBars(const ViewSetup& v);
  void drawSky(const ViewSetup& v);
  void clearBuckets();
  bool renderPicture(int kind, int sizePx, const PoseInput& pose, float clock);
};

Renderer::Impl::~Impl() {
  for (auto& [name, sizes] : thumbnails) {
    for (auto& [size, texture] : sizes) glDeleteTextures(1, &texture);
  }
  glDeleteBuffers(1, &jointBlock);
  glDeleteBuffers(2, quadBuffers);
  glDeleteBuffers(1, &shadowInstances);
  glDeleteBuffers(1, &barInstances);
  glDeleteVertexArrays(1, &shadowArray);
  glDeleteVertexArrays(1, &barArray);
  glDeleteVertexArrays(1, &skyArray);
  for (const Program* p : {&model, &sky, &shadow, &bar}) glDeleteProgram(p->id);
}

namespace {

Program linkOne(const GlContext& context, const char* vs, const char* fs, const char* what,
                std::string& error) {
  Program p;
  p.id = linkProgram(context, vs, fs, error);
  if (!p.id) {
    error = std::string(what) + ": " + error;
    return p;
  }
  p.viewProj = glGetUniformLocation(p.id, "uViewProj");
  p.light = {glGetUniformLocation(p.id, "uSunDir"),   glGetUniformLocation(p.id, "uSunColor"),
             glGetUniformLocation(p.id, "uSkyColor"), glGetUniformLocation(p.id, "uGroundColor"),
             glGetUniformLocation(p.id, "uHorizon"),  glGetUniformLocation(p.id, "uFog"),
             glGetUniformLocation(p.id, "uCamPos")};
  return p;
}

void instanceVec4(GLuint location, GLsizei stride, std::size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(location, 1);
}

void quadArray(GLuint array, GLuint corners, GLuint instances) {
  glBindVertexArray(array);
  glBindBuffer(GL_ARRAY_BUFFER, corners);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, instances);
}

template <class T>
void uploadInstances(GLuint buffer, const std::vector<T>& items, std::size_t& capacity) {
  if (items.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (items.size() > capacity) {
    capacity = items.capacity();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(T)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(items.size() * sizeof(T)),
                  items.data());
}

}  // namespace

bool Renderer::Impl::linkAll() {
  std::string error;
  GLint blockBytes = 0;
  GLint align = 0;
  glGetIntegerv(GL_MAX_UNIFORM_BLOCK_SIZE, &blockBytes);
  glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align);
  blockRowsMax = static_cast<std::size_t>(std::clamp(blockBytes, 16384, 65536)) / sizeof(glm::vec4);
  blockAlignRows = std::max<std::size_t>(1, static_cast<std::size_t>(align) / sizeof(glm::vec4));
  const std::string vertex =
      "#define QV_JOINT_ROWS " + std::to_string(blockRowsMax) + "\n" + shaders::kModelVertex;
  model = linkOne(context, vertex.c_str(), shaders::kModelFragment, "model shader", error);
  if (model.id) sky = linkOne(context, shaders::kSkyVertex, shaders::kSkyFragment, "sky", error);
  if (sky.id) {
    shadow = linkOne(context, shaders::kShadowVertex, shaders::kShadowFragment, "shadow", error);
  }
  if (shadow.id) bar = linkOne(context, shaders::kBarVertex, shaders::kBarFragment, "bar", error);
  if (!bar.id) {
    logWarning("RENDER", "the world cannot be drawn: " + error);
    return false;
  }
  modelStride = glGetUniformLocation(model.id, "uStride");
  glUniformBlockBinding(model.id, glGetUniformBlockIndex(model.id, "Joints"), 0);
  modelTime = glGetUniformLocation(model.id, "uTime");
  skyInvViewProj = glGetUniformLocation(sky.id, "uInvViewProj");
  skyZenith = glGetUniformLocation(sky.id, "uZenith");
  barRight = glGetUniformLocation(bar.id, "uCamRight");
  barUp = glGetUniformLocation(bar.id, "uCamUp");
  return true;
}

bool Renderer::Impl::setUp() {
  while (glGetError() != GL_NO_ERROR) {
  }
  if (!linkAll()) return false;

  glGenBuffers(1, &jointBlock);

  glGenBuffers(2, quadBuffers);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffers[0]);
  glBufferData(GL_ARRAY_BUFFER, sizeof kCentredQuad, kCentredQuad, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffers[1]);
  glBufferData(GL_ARRAY_BUFFER, sizeof kUnitQuad, kUnitQuad, GL_STATIC_DRAW);
  glGenBuffers(1, &shadowInstances);
  glGenBuffers(1, &barInstances);
  glGenVertexArrays(1, &shadowArray);
  glGenVertexArrays(1, &barArray);
  glGenVertexArrays(1, &skyArray);
  quadArray(shadowArray, quadBuffers[0], shadowInstances);
  instanceVec4(1, sizeof(ShadowInstance), offsetof(ShadowInstance, centre));
  instanceVec4(2, sizeof(ShadowInstance), offsetof(ShadowInstance, shape));
  quadArray(barArray, quadBuffers[1], barInstances);
  instanceVec4(1, sizeof(BarInstance), offsetof(BarInstance, centre));
  instanceVec4(2, sizeof(BarInstance), offsetof(BarInstance, size));
  instanceVec4(3, sizeof(BarInstance), offsetof(BarInstance, color));
  glBindVertexArray(0);

  visits.reserve(512);
  worldBars.reserve(128);
  shadows.reserve(512);
  bars.reserve(128);
  usedKinds.reserve(64);

  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    logWarning("RENDER", "GL error " + std::to_string(e) + " while setting up the renderer");
    return false;
  }
  return true;
}

// Active objects only: an inactive object hides its whole subtree.
void Renderer::Impl::walk(SceneObject& object, bool underCanvas) {
  if (!object.activeInHierarchy() || object.destroyed()) return;
  for (const Component* c : object.components()) {
    const ComponentType* type = &c->type();
    if (type == canvasType) underCanvas = true;
  }
  for (const Component* c : object.components()) {
    if (!c->enabled()) continue;
    const ComponentType* type = &c->type();
    if (type == meshType) {
      visits.push_back({&object, static_cast<const MeshRenderer*>(c)});
    } else if (type == cameraType) {
      const auto* camera = static_cast<const Camera*>(c);
      if (camera->minimap) {
        if (!minimapCamera) minimapCamera = camera;
      } else if (!mainCamera || camera->depth > mainCamera->depth) {
        mainCamera = camera;
      }
    } else if (type == imageType && !underCanvas) {
      worldBars.push_back(static_cast<const Image*>(c));
    }
  }
  for (SceneObject* child : object.children()) walk(*child, underCanvas);
}

void Renderer::Impl::gather(Scene& scene) {
  // The registry fills when the app starts; a renderer made before that still finds the types.
  if (!meshType) {
    const ComponentRegistry& registry = componentRegistry();
    meshType = registry.find(typeid(MeshRenderer));
    cameraType = registry.find(typeid(Camera));
    imageType = registry.find(typeid(Image));
    canvasType = registry.find(typeid(Canvas));
  }
  visits.clear();
  worldBars.clear();
  mainCamera = nullptr;
  minimapCamera = nullptr;
  for (SceneObject* root : scene.roots()) walk(*root, false);
}

void Renderer::Impl::clearBuckets() {
  for (int k : usedKinds) {
    ModelKind& kind = kinds[k];
    for (auto& r : kind.runs) r.clear();
  }
  usedKinds.clear();
  shadows.clear();
  bars.clear();
  posedRows.clear();
}

void Renderer::Impl::addInstance(int kindIndex, const InstanceLook& look, const glm::mat4& world,
                                 std::span<const glm::mat4> joints, Run run, float eyeDistance) {
  ModelKind& kind = kinds[kindIndex];
  if (kind.empty()) {
    usedKinds.push_back(kindIndex);
  }
  ModelInstance instance;
  instance.tint = look.tint;
  instance.params = glm::vec4(static_cast<float>(posedRows.size()), look.unlit ? 1.0f : 0.0f,
                              static_cast<float>(look.pattern), static_cast<float>(kind.surface));
  instance.scale = glm::vec4(look.scale, eyeDistance);
  for (const glm::mat4& j : joints) {
    const glm::mat4 m = world * j;
    posedRows.emplace_back(m[0][0], m[1][0], m[2][0], m[3][0]);
    posedRows.emplace_back(m[0][1], m[1][1], m[2][1], m[3][1]);
    posedRows.emplace_back(m[0][2], m[1][2], m[2][2], m[3][2]);
  }
  kind.run(run).push_back(instance);
}

void Renderer::Impl::place(const ViewSetup& main, const ViewSetup* mini, float dt, float clock) {
  for (const Visit& visit : visits) {
    ObjectState& s = states.touch(*visit.object, frame);
    const MeshRenderer& r = *visit.renderer;
    if (s.model != r.model) {
      s.model = r.model;
      s.kind = kinds.resolve(r.model);
      if (s.kind >= 0 && posed.size() < kinds.maxJoints()) posed.resize(kinds.maxJoints());
    }
    if (s.mainTexture != r.mainTexture) {
      s.mainTexture = r.mainTexture;
      s.pattern = patternFor(r.mainTexture);
    }
    if (s.kind < 0) continue;
    ModelKind& kind = kinds[s.kind];
    const ModelDef& def = *kind.def;

    // Pose bookkeeping runs whether or not the object is seen, so a creature walking into view
    // arrives mid-stride.
    const glm::mat4 objectWorld = visit.object->transform().localToWorld();
    const glm::vec3 position(objectWorld[3]);
    if (def.rig != Rig::Static) {
      if (AnimatorComponent* animator = s.animator.get()) {
        const std::string_view state = animator->currentState();
        if (state.data() != s.stateName || state.size() != s.stateLength) {
          s.stateName = state.data();
          s.stateLength = state.size();
          s.pose.pose = poseForState(state);
          s.pose.stateTime_s = 0.0f;
        }
      } else if (s.pose.pose == Pose::Rest) {
        s.pose.pose = Pose::Idle;
      }
      s.pose.stateTime_s += dt;
      // Each object breathes and looks around on its own beat, not in step with the herd.
      s.pose.clock_s = clock + static_cast<float>(s.key % 613) * 0.37f;
      if (s.placed) {
        const glm::vec2 step(position.x - s.lastPosition.x, position.z - s.lastPosition.z);
        const float moved = glm::length(step);
        if (moved < kTeleport_m && def.stride_m > 0.0f) s.pose.cycle += moved / def.stride_m;
      }
    }
    s.lastPosition = position;
    s.placed = true;

    const glm::mat4 world = glm::scale(objectWorld, r.scale);
    const glm::vec3 centre(world * glm::vec4(kind.boundsCentre, 1.0f));
    const float radius = kind.boundsRadius * maxScale(world) * kPoseSlack;
    const bool inMain = main.sees(centre, radius);
    // The minimap shows the land; the HUD marks the creatures on it itself.
    const bool inMini = mini && def.rig == Rig::Static && mini->sees(centre, radius);
    if (!inMain) ++stats.culled;
    if (!inMain && !inMini) continue;

    std::span<const glm::mat4> joints = kind.restJoints;
    if (def.rig != Rig::Static) {
      std::span<glm::mat4> out(posed.data(), def.joints.size());
      poseJoints(def, s.pose, out);
      joints = out;
    }
    const float eyeDistance = glm::distance(centre, main.eye);
    Run run = Run::MinimapOnly;
    if (inMain && inMini) {
      run = Run::Both;
    } else if (inMain) {
      run = radius < eyeDistance * main.farDetailSize ? Run::MainFar : Run::MainNear;
    }
    const InstanceLook look{glm::vec4(r.color.r, r.color.g, r.color.b, r.color.a), r.scale,
                            s.pattern, r.unlit};
    addInstance(s.kind, look, world, joints, run, eyeDistance);

    if (inMain && r.castShadows && !r.unlit && kind.surface == Surface::Plain) {
      const glm::vec3 size = (def.boundsMax - def.boundsMin) * r.scale;
      const glm::vec3 axisX(objectWorld[0]);
      const glm::vec3 axisZ(objectWorld[2]);
      const float height = size.y * glm::length(glm::vec3(objectWorld[1]));
      if (height < 0.05f) continue;
      // Cast a little away from the sun, further for taller things.
      const glm::vec2 away = -glm::vec2(kLight.sunDir.x, kLight.sunDir.z) * (height * 0.18f);
      ShadowInstance sh;
      sh.centre =
          glm::vec4(centre.x + away.x, position.y + 0.03f, centre.z + away.y, kShadowStrength);
      sh.shape = glm::vec4(size.x * 0.5f * glm::length(axisX) + 0.1f,
                           size.z * 0.5f * glm::length(axisZ) + 0.1f, std::atan2(axisZ.x, axisZ.z),
                           def.rig == Rig::Static ? 1.0f : 0.0f);
      shadows.push_back(sh);
    }
  }
  states.sweep(frame);

  for (const Image* image : worldBars) {
    const Transform& t = image->object().transform();
    const glm::vec3 p = t.position();
    const float width = kBarWidth_m * t.localScale().x;
    if (!main.sees(p, width)) continue;
    bars.push_back({glm::vec4(p, image->fillAmount()), glm::vec4(width, kBarHeight_m, 0, 0),
                    glm::vec4(image->color.r, image->color.g, image->color.b, 1.0f)});
  }

  // Water and other see-through kinds are drawn far to near.
  for (int k : usedKinds) {
    ModelKind& kind = kinds[k];
    if (kind.surface != Surface::Water) continue;
    const auto farFirst = [](const ModelInstance& a, const ModelInstance& b) {
      return a.scale.w > b.scale.w;
    };
    for (auto& r : kind.runs) std::sort(r.begin(), r.end(), farFirst);
  }
  // Opaque kinds one after the other in a fixed order, so the GL state changes least.
  std::sort(usedKinds.begin(), usedKinds.end());
}

void Renderer::Impl::uploadFrame() {
  // Each kind's rows in its instances' drawing order, every instance starting on a binding
  // boundary so that any run of them can be bound as the block of one draw.
  blockRows.clear();
  for (int k : usedKinds) {
    ModelKind& kind = kinds[k];
    kinds.upload(kind);
    const std::size_t rows = kind.jointCount * shaders::kRowsPerJoint;
    kind.blockStride = (rows + blockAlignRows - 1) / blockAlignRows * blockAlignRows;
    kind.blockBase = blockRows.size();
    blockRows.resize(kind.blockBase + kind.upload.size() * kind.blockStride);
    for (std::size_t i = 0; i < kind.upload.size(); ++i) {
      const auto from = posedRows.begin() + static_cast<std::ptrdiff_t>(kind.upload[i].params.x);
      std::copy(
          from, from + static_cast<std::ptrdiff_t>(rows),
          blockRows.begin() + static_cast<std::ptrdiff_t>(kind.blockBase + i * kind.blockStride));
    }
  }
  // A draw always binds a whole block's worth, so the buffer runs on past the last row.
  blockRows.resize(blockRows.size() + blockRowsMax);
  glBindBuffer(GL_UNIFORM_BUFFER, jointBlock);
  if (blockRows.size() > blockCapacity) {
    blockCapacity = blockRows.capacity();
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(blockCapacity * sizeof(glm::vec4)),
                 nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_UNIFORM_BUFFER, 0,
                  static_cast<GLsizeiptr>(blockRows.size() * sizeof(glm::vec4)), blockRows.data());
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
  uploadInstances(shadowInstances, shadows, shadowCapacity);
  uploadInstances(barInstances, bars, barCapacity);
}

void Renderer::Impl::useProgram(const Program& p, const ViewSetup& v) const {
  glUseProgram(p.id);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &v.viewProjection[0][0]);
  const LightUniforms& u = p.light;
  glUniform3fv(u.sunDir, 1, &kLight.sunDir[0]);
  glUniform3fv(u.sunColor, 1, &kLight.sunColor[0]);
  glUniform3fv(u.skyColor, 1, &kLight.skyColor[0]);
  glUniform3fv(u.groundColor, 1, &kLight.groundColor[0]);
  glUniform3fv(u.horizon, 1, &kLight.horizon[0]);
  glUniform2fv(u.fog, 1, &v.fog[0]);
  glUniform3fv(u.camPos, 1, &v.eye[0]);
}

int Renderer::Impl::drawRun(const ModelKind& kind, const KindMesh& mesh, std::size_t first,
                            std::size_t count) {
  if (count == 0 || mesh.indexCount == 0) return 0;
  glBindVertexArray(mesh.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, kind.instanceBuffer);
  glUniform1i(modelStride, static_cast<GLint>(kind.blockStride));
  // As many instances per draw as the joint block holds.
  const std::size_t perDraw = std::max<std::size_t>(1, blockRowsMax / kind.blockStride);
  int draws = 0;
  for (std::size_t at = first; at < first + count; at += perDraw) {
    const std::size_t n = std::min(perDraw, first + count - at);
    const std::size_t base = at * sizeof(ModelInstance);
    for (GLuint loc = 3; loc <= 5; ++loc) {
      glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(ModelInstance),
                            reinterpret_cast<const void*>(base + (loc - 3) * sizeof(glm::vec4)));
    }
    glBindBufferRange(
        GL_UNIFORM_BUFFER, 0, jointBlock,
        static_cast<GLintptr>((kind.blockBase + at * kind.blockStride) * sizeof(glm::vec4)),
        static_cast<GLsizeiptr>(blockRowsMax * sizeof(glm::vec4)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(n));
    ++draws;
    submittedTriangles += static_cast<int>(n) * mesh.indexCount / 3;
  }
  return draws;
}

int Renderer::Impl::drawModels(const ViewSetup& v, bool mainView, Surface surface, float clock) {
  useProgram(model, v);
  glUniform1f(modelTime, clock);
  // Every primitive is closed and wound counter-clockwise seen from outside.
  glEnable(GL_CULL_FACE);
  int draws = 0;
  for (int k : usedKinds) {
    ModelKind& kind = kinds[k];
    if (kind.surface != surface) continue;
    const std::size_t far = kind.count(Run::MainFar);
    const std::size_t near = kind.count(Run::MainNear);
    const std::size_t both = kind.count(Run::Both);
    if (mainView) {
      stats.instances += static_cast<int>(far + near + both);
      draws += drawRun(kind, kind.farMesh, 0, far);
      draws += drawRun(kind, kind.nearMesh, far, near + both);
    } else {
      draws += drawRun(kind, kind.nearMesh, far + near, both + kind.count(Run::MinimapOnly));
    }
  }
  glDisable(GL_CULL_FACE);
  return draws;
}

int Renderer::Impl::drawShadows(const ViewSetup& v) {
  if (shadows.empty()) return 0;
  useProgram(shadow, v);
  glBindVertexArray(shadowArray);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows.size()));
  return 1;
}

int Renderer::Impl::drawBars(const ViewSetup& v) {
  if (bars.empty()) return 0;
  useProgram(bar, v);
  glUniform3fv(barRight, 1, &v.right[0]);
  glUniform3fv(barUp, 1, &v.up[0]);
  glBindVertexArray(barArray);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(bars.size()));
  return 1;
}

void Renderer::Impl::drawSky(const ViewSetup& v) {
  useProgram(sky, v);
  const glm::mat4 inv = glm::inverse(v.viewProjection);
  glUniformMatrix4fv(skyInvViewProj, 1, GL_FALSE, &inv[0][0]);
  glUniform3fv(skyZenith, 1, &kLight.zenith[0]);
  glBindVertexArray(skyArray);
  // Drawn after the opaque world at the far plane, so only the pixels left open are shaded.
  glDepthMask(GL_FALSE);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

namespace {

void beginTranslucent() {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
}

void endTranslucent() {
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// What the UI renderer starts from.
void restoreDefaults(const GlContext& context) {
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, context.width(), context.height());
}

}  // namespace

bool Renderer::Impl::renderPicture(int kindIndex, int sizePx, const PoseInput& pose, float clock) {
  if (!picture.framebuffer() || picture.width() != sizePx) {
    if (!picture.create(sizePx, sizePx)) return false;
  }
  clearBuckets();
  ModelKind& kind = kinds[kindIndex];
  const ModelDef& def = *kind.def;
  if (posed.size() < def.joints.size()) posed.resize(def.joints.size());
  std::span<const glm::mat4> joints = kind.restJoints;
  if (def.rig != Rig::Static) {
    std::span<glm::mat4> out(posed.data(), def.joints.size());
    poseJoints(def, pose, out);
    joints = out;
  }

  // Three-quarter view from the front left, a little above, framing the rest bounds.
  const glm::vec3 centre = kind.boundsCentre;
  const float radius = std::max(kind.boundsRadius, 0.1f);
  constexpr float fov = 30.0f;
  // The bounding sphere is loose around a standing animal; a closer frame fills the picture.
  const float distance = radius / std::sin(glm::radians(fov * 0.5f)) * 0.85f;
  const glm::vec3 eye = centre + glm::normalize(glm::vec3(0.75f, 0.5f, 1.0f)) * distance;
  const ViewSetup view = lookAtView(eye, centre, fov, distance * 0.1f, distance * 3.0f);

  addInstance(kindIndex, InstanceLook{}, glm::mat4(1.0f), joints, Run::MainNear, distance);
  if (kind.surface == Surface::Plain) {
    const glm::vec3 size = def.boundsMax - def.boundsMin;
    shadows.push_back({glm::vec4(centre.x, 0.02f, centre.z, kShadowStrength),
                       glm::vec4(size.x * 0.5f + 0.1f, size.z * 0.5f + 0.1f, 0.0f,
                                 def.rig == Rig::Static ? 1.0f : 0.0f)});
  }
  uploadFrame();

  picture.bind();
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  drawModels(view, true, Surface::Plain, clock);
  drawModels(view, true, Surface::Terrain, clock);
  beginTranslucent();
  drawShadows(view);
  drawModels(view, true, Surface::Water, clock);
  endTranslucent();
  stats = RenderStats{};
  clearBuckets();
  return true;
}

Renderer::Renderer(GlContext& context, ModelLibrary& models)
    : impl_(std::make_unique<Impl>(context, models)) {
  impl_->ready = impl_->setUp();
  restoreDefaults(context);
}

Renderer::~Renderer() = default;

bool Renderer::ready() const {
  return impl_->ready;
}

void Renderer::drawWorld(Scene& scene) {
  Impl& m = *impl_;
  const GlContext& context = m.context;
  m.stats = RenderStats{};
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, context.width(), context.height());
  if (!m.ready) {
    glClearColor(kLight.horizon.r, kLight.horizon.g, kLight.horizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  ++m.frame;
  m.clearBuckets();
  m.gather(scene);
  const float clock = static_cast<float>(scene.clock().time_s);
  const float dt = scene.clock().deltaTime_s;
  const float aspect =
      static_cast<float>(context.width()) / static_cast<float>(std::max(1, context.height()));

  ViewSetup main;
  if (m.mainCamera) {
    main = cameraView(*m.mainCamera, m.mainCamera->object().transform(), aspect);
  } else {
    // No camera: sky only, everything culled.
    main = lookAtView(glm::vec3(0, 2, 0), glm::vec3(0, 2, 1), 60.0f, 0.3f, 400.0f);
    main.planes.fill(glm::vec4(0.0f, 0.0f, 0.0f, -1e30f));
  }
  ViewSetup mini;
  if (m.minimapCamera) {
    mini = cameraView(*m.minimapCamera, m.minimapCamera->object().transform(), 1.0f);
  }
  m.place(main, m.minimapCamera ? &mini : nullptr, dt, clock);
  m.uploadFrame();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  m.minimapDrawn = false;
  if (m.minimapCamera &&
      (m.minimap.framebuffer() || m.minimap.create(kMinimapSizePx, kMinimapSizePx))) {
    m.minimap.bind();
    glClearColor(0.3f, 0.45f, 0.28f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    int draws = m.drawModels(mini, false, Surface::Plain, clock);
    draws += m.drawModels(mini, false, Surface::Terrain, clock);
    beginTranslucent();
    draws += m.drawModels(mini, false, Surface::Water, clock);
    endTranslucent();

    m.stats.minimapDrawCalls = draws;
    m.minimapDrawn = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, context.width(), context.height());
  }

  glClear(GL_DEPTH_BUFFER_BIT);
  m.submittedTriangles = 0;
  int draws = 1;
  // Near things first: the ground behind a creature is then never shaded.
  if (m.mainCamera) {
    draws += m.drawModels(main, true, Surface::Plain, clock);
    draws += m.drawModels(main, true, Surface::Terrain, clock);
  }
  m.drawSky(main);
  if (m.mainCamera) {
    beginTranslucent();
    draws += m.drawShadows(main);
    draws += m.drawModels(main, true, Surface::Water, clock);
    draws += m.drawBars(main);
    endTranslucent();
  }
  m.stats.shadows = m.mainCamera ? static_cast<int>(m.shadows.size()) : 0;
  m.stats.bars = m.mainCamera ? static_cast<int>(m.bars.size()) : 0;
  m.stats.drawCalls = draws + m.stats.minimapDrawCalls;
  m.stats.triangles = m.submittedTriangles;
  restoreDefaults(context);
}

GLuint Renderer::minimapTexture() const {
  return impl_->minimapDrawn ? impl_->minimap.texture() : 0;
}

glm::ivec2 Renderer::minimapSize() const {
  return {kMinimapSizePx, kMinimapSizePx};
}

GLuint Renderer::thumbnail(std::string_view model, int sizePx) {
  Impl& m = *impl_;
  if (!m.ready || sizePx <= 0) return 0;
  auto named = m.thumbnails.find(model);
  if (named != m.thumbnails.end()) {
    for (const auto& [size, texture] : named->second) {
      if (size == sizePx) return texture;
    }
  } else {
    named = m.thumbnails.emplace(std::string(model), std::vector<std::pair<int, GLuint>>()).first;
  }
  GLuint texture = 0;
  const int kind = m.kinds.resolve(model);
  if (kind >= 0) {
    PoseInput idle;
    idle.pose = Pose::Idle;
    if (m.renderPicture(kind, sizePx, idle, 0.0f)) texture = m.picture.releaseTexture();
  }
  restoreDefaults(m.context);
  named->second.emplace_back(sizePx, texture);
  return texture;
}

bool Renderer::drawModelPicture(std::string_view model, int sizePx, const PoseInput& pose,
                                std::vector<std::uint8_t>& rgba) {
  Impl& m = *impl_;
  if (!m.ready || sizePx <= 0) return false;
  const int kind = m.kinds.resolve(model);
  bool ok = kind >= 0 && m.renderPicture(kind, sizePx, pose, pose.clock_s);
  if (ok) {
    rgba.resize(static_cast<std::size_t>(sizePx) * static_cast<std::size_t>(sizePx) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, sizePx, sizePx, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    ok = glGetError() == GL_NO_ERROR;
    // Top row first, as images are stored.
    const std::size_t row = static_cast<std::size_t>(sizePx) * 4;
    for (int y = 0; y < sizePx / 2; ++y) {
      std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                       rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                       rgba.begin() + static_cast<std::ptrdiff_t>((sizePx - 1 - y) * row));
    }
  }
  restoreDefaults(m.context);
  return ok;
}

bool Renderer::saveThumbnail(std::string_view model, int sizePx, const std::filesystem::path& png) {
  PoseInput idle;
  idle.pose = Pose::Idle;
  std::vector<std::uint8_t> rgba;
  return drawModelPicture(model, sizePx, idle, rgba) &&
         writePng(png, sizePx, sizePx, rgba.data(), false);
}

RenderStats Renderer::stats() const {
  return impl_->stats;
}

}  // namespace qv
