#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/render/pose.h"

namespace qv {

class GlContext;
class ModelLibrary;
class Scene;
class UiSystem;
struct ScreenRect;

// What the last drawWorld() did, for tests and the benchmark.
struct RenderStats {
  int drawCalls = 0;  // every draw of the frame, minimap included
  int instances = 0;  // model instances drawn in the main view
  int triangles = 0;  // model triangles submitted for the main view
  int culled = 0;     // objects with a model that were outside the main view
  int shadows = 0;    // ground shadows drawn in the main view
  int bars = 0;       // world-space health bars drawn
  int minimapDrawCalls = 0;
  // Our side of the frame before the first draw: walking the scene, posing, culling and filling
  // the buffers. The rest of drawWorld's time is the driver's.
  float build_ms = 0.0f;
};

// Draws the 3D world of a scene: the sky, every active MeshRenderer posed from its animator,
// shadows, water and world-space health bars, from the active Camera of highest depth, into the
// default framebuffer; and the minimap camera's top-down view into a texture for the HUD.
// Leaves depth testing and blending off and the default framebuffer bound, for the UI to draw
// over. Needs the context current for its whole life.
class Renderer {
 public:
  Renderer(GlContext& context, ModelLibrary& models);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False when the GL set-up failed (reported once); drawWorld then clears to the sky colour.
  bool ready() const;

  // With `hud`, the health bars above creatures keep clear of what its last layout put on the
  // screen.
  void drawWorld(Scene& scene, const UiSystem* hud = nullptr);
  // World to the main view's clip space, as the last drawWorld() drew it; nothing when no camera
  // drew the world.
  std::optional<glm::mat4> mainViewProjection() const;
  // Where the last drawWorld() drew each world-space health bar, in screen pixels (+y up).
  std::span<const ScreenRect> barRects() const;

  // The minimap camera's view, drawn by the last drawWorld(); 0 while no minimap camera is active.
  GLuint minimapTexture() const;
  glm::ivec2 minimapSize() const;
  // World to the minimap texture's clip space (x and y in -1..1, y up), to place markers on it.
  glm::mat4 minimapViewProjection() const;

  // A lit picture of the model in its idle pose seen from three-quarters, on a transparent
  // background; rendered once per model and size and kept. 0 for an unknown model.
  GLuint thumbnail(std::string_view model, int sizePx);
  // The thumbnail as kept, without rendering one: nothing while it has not been asked for.
  std::optional<GLuint> keptThumbnail(std::string_view model, int sizePx) const;
  bool saveThumbnail(std::string_view model, int sizePx, const std::filesystem::path& png);

  // Renders the model in the given pose into `rgba` (sizePx squared, top row first). For the
  // model sheet and tests; not cached.
  bool drawModelPicture(std::string_view model, int sizePx, const PoseInput& pose,
                        std::vector<std::uint8_t>& rgba);

  RenderStats stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qv
