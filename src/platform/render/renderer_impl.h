#pragma once

// The renderer's inside, shared by the files that set it up, turn the scene into instances and
// draw them; nothing outside src/platform/render includes it.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <string>
#include <utility>

#include "platform/animation/animator_component.h"
#include "platform/core/component_type.h"
#include "platform/core/fnv1a.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/gfx/gl_context.h"
#include "platform/render/covered_rows.h"
#include "platform/render/model_kinds.h"
#include "platform/render/object_states.h"
#include "platform/render/render_target.h"
#include "platform/render/renderer.h"
#include "platform/render/view_setup.h"
#include "platform/render/world_shaders.h"
#include "platform/scene_view/view_components.h"
#include "platform/ui/canvas.h"
#include "platform/ui/hud_clearance.h"
#include "platform/ui/minimap.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace qv {

namespace render_detail {

// The daylight every view shares.
struct Light {
  glm::vec3 sunDir{0.5134f, 0.7935f, -0.3267f};  // unit length: high, to the right, behind
  glm::vec3 sunColor{0.7f, 0.64f, 0.52f};
  glm::vec3 skyColor{0.46f, 0.53f, 0.66f};
  glm::vec3 groundColor{0.4f, 0.37f, 0.3f};
  glm::vec3 horizon{0.8f, 0.88f, 0.93f};
  glm::vec3 zenith{0.33f, 0.58f, 0.9f};
};
inline const Light kLight;

inline constexpr int kMinimapSizePx = 256;
inline constexpr float kBarWidth_m = 1.2f;
inline constexpr float kBarHeight_m = 0.16f;
// Clearance a health bar keeps from the HUD, in pixels at a 720-line screen.
inline constexpr float kBarGap_px = 6.0f;

// Blob shadows: soft ellipses under creatures and round props, rounded rectangles under
// buildings and other boxy props, thrown away from the sun by a share of the caster's height.
struct ShadowLook {
  float squareness;  // 0 an ellipse, 1 a rounded rectangle
  float reach;       // offset from the sun, per metre of height
  float spread;      // beyond the caster's footprint, per metre of footprint
  float strength;    // darkness at the middle, 0..1
};
inline constexpr ShadowLook kCreatureShadow{0.0f, 0.12f, 0.15f, 0.45f};
inline constexpr ShadowLook kRoundPropShadow{0.0f, 0.25f, 0.1f, 0.42f};
inline constexpr ShadowLook kBoxyPropShadow{1.0f, 0.45f, 0.12f, 0.42f};
inline const ShadowLook& shadowLookFor(const ModelKind& kind) {
  if (kind.def->rig != Rig::Static) return kCreatureShadow;
  return kind.boxy ? kBoxyPropShadow : kRoundPropShadow;
}
// A struck body: white-hot for a tenth of a second, fading over a little more, and pushed back
// along the strike by up to kJolt_m, easing home over kJolt_s; a few flecks of dust and fur
// burst from where the bodies met and fall within kFleck_s.
inline constexpr float kFlashHold_s = 0.1f;
inline constexpr float kFlashFade_s = 0.08f;
inline constexpr float kJolt_m = 0.18f;
inline constexpr float kJolt_s = 0.2f;
inline constexpr float kFleck_s = 0.4f;
inline constexpr int kFlecks = 7;
struct StrikeLook {
  float since_s = -1.0f;  // since the strike while any of its cues shows, else below 0
  float flash = 0.0f;
  glm::vec3 offset{0.0f};
};
inline StrikeLook strikeLook(const MeshRenderer& r, double now_s) {
  const float since = static_cast<float>(now_s - r.struckAt_s());
  if (!(since >= 0.0f) || since > std::max({kFlashHold_s + kFlashFade_s, kJolt_s, kFleck_s}))
    return {};
  StrikeLook look;
  look.since_s = since;
  const float fading = std::clamp((since - kFlashHold_s) / kFlashFade_s, 0.0f, 1.0f);
  look.flash = 0.9f * (1.0f - fading);
  if (since < kJolt_s) {
    const float k = 1.0f - since / kJolt_s;
    look.offset = r.struckAway() * (kJolt_m * k * k);
  }
  return look;
}
// A move longer than this in one frame is a teleport (a respawn), not a stride.
inline constexpr float kTeleport_m = 6.0f;
// Posed limbs reach past the rest bounds; culling leaves them this much room.
inline constexpr float kPoseSlack = 1.25f;

struct ShadowInstance {
  glm::vec4 centre{0.0f};  // world xyz, strength
  glm::vec4 shape{0.0f};   // half-size x and z, yaw, squareness
};

// A health bar, or with a fill below 0 a round fleck of a strike (its colour's alpha then its
// opacity).
struct BarInstance {
  glm::vec4 centre{0.0f};  // world xyz, fill amount
  glm::vec4 size{0.0f};    // width, height in metres; a move on screen in clip units
  glm::vec4 color{0.0f};   // fill colour, lag amount
};

struct InstanceLook {
  glm::vec4 tint{1.0f};
  glm::vec3 scale{1.0f};
  int pattern = 0;
  bool unlit = false;
  float flash = 0.0f;  // white-hot, 0..1
};

struct LightUniforms {
  GLint sunDir = -1, sunColor = -1, skyColor = -1, groundColor = -1, horizon = -1, fog = -1,
        camPos = -1;
};

struct Program {
  GLuint id = 0;
  GLint viewProj = -1;
  GLint noise = -1;
  LightUniforms light;
};

// A program of the model shader for one look: a software rasteriser runs both sides of every
// branch, so each surface, with or without wall patterns, is compiled without the others' work.
struct ModelLook {
  Surface surface;
  bool walls;
};
inline constexpr std::array<ModelLook, 5> kModelLooks = {{{Surface::Plain, false},
                                                          {Surface::Plain, true},
                                                          {Surface::Terrain, false},
                                                          {Surface::Terrain, true},
                                                          {Surface::Water, false}}};
// Water's colour is its own, so a wall pattern never shows on it.
inline constexpr std::size_t modelLookIndex(Surface surface, bool walls) {
  return static_cast<std::size_t>(surface) * 2 + (walls && surface != Surface::Water ? 1 : 0);
}
struct ModelProgram {
  Program program;
  GLint stride = -1;
  GLint time = -1;
};

// The wall looks mainTexture may choose, by a stable hash of its name.
inline constexpr int kWallPatterns = 4;

inline int patternFor(const std::string& texture) {
  if (texture.empty()) return 0;
  return 1 + static_cast<int>(fnv1a32(texture) % kWallPatterns);
}

inline float maxScale(const glm::mat4& m) {
  return std::max(
      {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// One quad of two triangles as a strip of four corners, 0..1 or -1..1.
inline constexpr float kUnitQuad[] = {0, 0, 1, 0, 0, 1, 1, 1};
inline constexpr float kCentredQuad[] = {-1, -1, 1, -1, -1, 1, 1, 1};

void beginTranslucent();
void endTranslucent();
// What the UI renderer starts from: default framebuffer, full viewport, no depth or blending.
void restoreDefaults(const GlContext& context);

}  // namespace render_detail

using namespace render_detail;

struct Renderer::Impl {
  GlContext& context;
  ModelKinds kinds;
  bool ready = false;

  std::array<ModelProgram, kModelLooks.size()> models;
  Program sky, bar;
  // Round shadows, then those of boxy things, each with a program of its own.
  std::array<Program, 2> shadowPrograms;
  std::size_t roundShadows = 0;  // this frame's, at the front of `shadows`
  GLint skyInvViewProj = -1, skyZenith = -1, skyFarGround = -1, barRight = -1, barUp = -1;
  // The widest ground of the frame, which the sky carries on to the horizon: colour and height,
  // x below 0 for none.
  glm::vec4 farGround{-1.0f, 0.0f, 0.0f, 0.0f};
  float farGroundArea = 0.0f;
  // That ground's top face, corners in order around it, and the side it faces: the rows it
  // covers need no sky.
  std::array<glm::vec3, 4> groundTop{};
  glm::vec4 groundTopPlane{0.0f};  // w 0 when the ground is no box
  // Posed joint rows as objects are placed, then regrouped by kind into the joint block.
  std::vector<glm::vec4> posedRows;
  std::vector<glm::vec4> blockRows;
  GLuint jointBlock = 0;
  GLuint noiseTexture = 0;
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
  bool drewMain = false;
  glm::mat4 mainViewProjection{1.0f};
  glm::mat4 minimapViewProjection{1.0f};
  RenderTarget picture;
  // By model name, then size in pixels.
  std::map<std::string, std::vector<std::pair<int, GLuint>>, std::less<>> thumbnails;

  const ComponentType* meshType = nullptr;
  const ComponentType* cameraType = nullptr;
  const ComponentType* imageType = nullptr;
  const ComponentType* canvasType = nullptr;
  const ComponentType* minimapType = nullptr;

  ObjectStates states;
  std::uint64_t frame = 0;
  double sceneTime_s = 0.0;
  struct Visit {
    SceneObject* object;
    const MeshRenderer* renderer;
  };
  std::vector<Visit> visits;
  std::vector<const Image*> worldBars;
  std::vector<ScreenRect> keepClear;  // the HUD's pieces this frame, screen pixels
  std::vector<ScreenRect> barRects;
  glm::vec2 screen_px{1.0f};
  std::vector<glm::mat4> posed;
  std::vector<int> usedKinds;
  const Camera* mainCamera = nullptr;
  const Camera* minimapCamera = nullptr;
  const Minimap* minimapWidget = nullptr;
  RenderStats stats;

  Impl(GlContext& c, ModelLibrary& library) : context(c), kinds(library) {}
  ~Impl();

  bool setUp();
  bool linkAll();
  void makeNoise();
  void walk(SceneObject& object, bool underCanvas);
  void gather(Scene& scene);
  void gatherHud(const UiSystem* hud);
  void placeBars(const ViewSetup& main);
  void place(const ViewSetup& main, const ViewSetup* mini, float dt, float clock);
  void addInstance(int kindIndex, const InstanceLook& look, const glm::mat4& world,
                   std::span<const glm::mat4> joints, Run run, float eyeDistance);
  void uploadFrame();
  void noteGround(const ModelKind& kind, const MeshRenderer& r, const glm::mat4& world);
  void useProgram(const Program& p, const ViewSetup& v) const;
  int drawModels(const ViewSetup& v, bool mainView, Surface surface, float clock);
  int drawRun(const ModelKind& kind, const KindMesh& mesh, GLint strideLocation, std::size_t first,
              std::size_t count);
  int submittedTriangles = 0;
  int drawShadows(const ViewSetup& v);
  int drawBars(const ViewSetup& v);
  void addFlecks(glm::vec3 centre, float radius, glm::vec3 away, float since_s);
  int flecks = 0;  // of this frame's bar instances, the strike's flecks
  void drawSky(const ViewSetup& v);
  void clearBuckets();
  bool renderPicture(int kind, int sizePx, const PoseInput& pose, float clock);
};

}  // namespace qv
