/*
 * Runs a frame of the world and keeps pictures of single models, with the GL work done through
 * Impl. drawWorld gathers the scene, places it for the main and minimap views together, uploads
 * once, then draws the minimap texture, the opaque world, the sky and the blended things, in that
 * order. The accessors read what that call left in Impl. Thumbnails and pictures go through
 * renderPicture, which refills the same instance lists and buffers, so they belong between frames
 * and not inside one.
 */
#include "platform/render/renderer.h"

#include "platform/capture/png_writer.h"
#include "platform/render/renderer_impl.h"

namespace qv {

namespace {

// The minimap camera's view. While a HUD minimap shows it, the picture is centred on what the
// map follows and spans the map's radius, turned as the map turns, so the land under the
// markers is the land the markers stand on; the camera gives the height it looks down from.
ViewSetup minimapView(const Camera& camera, const Minimap* widget) {
  const Transform& own = camera.object().transform();
  const SceneObject* centre = widget ? widget->target() : nullptr;
  // Without a widget, a target or a radius above zero, the camera's own view is used, with aspect
  // 1 because the texture is square. The negated comparison turns away a NaN radius too.
  if (!centre || !(widget->worldRadius > 0.0f)) return cameraView(camera, own, 1.0f);
  const glm::vec3 at = centre->transform().position();
  glm::vec3 up(0.0f, 0.0f, 1.0f);
  if (widget->rotateWithTarget) {
    const glm::vec3 f = centre->transform().forward();
    // The heading is flattened onto the ground. A target facing straight up or down leaves almost
    // nothing to normalise, so the map then keeps +z at the top.
    if (f.x * f.x + f.z * f.z > 1e-8f) up = glm::normalize(glm::vec3(f.x, 0.0f, f.z));
  }
  // A camera lower than what it follows still looks down: one at y 40 over a target at y 5 gives
  // 35, one at y 8 gives 10.
  const float height = std::max(own.position().y - at.y, 10.0f);
  const glm::vec3 eye(at.x, at.y + height, at.z);
  ViewSetup v;
  v.view = glm::lookAt(eye, glm::vec3(at.x, at.y, at.z), up);
  const float r = widget->worldRadius;
  // Depth is measured from the eye, so adding the height puts the far plane at least 50 below the
  // target.
  v.projection = mirroredForGl(glm::ortho(-r, r, -r, r, std::max(camera.nearClipPlane, 0.01f),
                                          height + std::max(camera.farClipPlane, 50.0f)));
  v.viewProjection = v.projection * v.view;
  v.eye = eye;
  extractPlanes(v);
  return v;
}

}  // namespace

Renderer::Renderer(GlContext& context, ModelLibrary& models)
    : impl_(std::make_unique<Impl>(context, models)) {
  impl_->ready = impl_->setUp();
  restoreDefaults(context);
}

Renderer::~Renderer() = default;

bool Renderer::ready() const {
  return impl_->ready;
}

void Renderer::drawWorld(Scene& scene, const UiSystem* hud) {
  Impl& m = *impl_;
  const GlContext& context = m.context;
  // Reset before the ready check, so a renderer that can't draw reports zero figures and no main
  // view.
  m.stats = RenderStats{};
  m.drewMain = false;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, context.width(), context.height());
  if (!m.ready) {
    glClearColor(kLight.horizon.r, kLight.horizon.g, kLight.horizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  const auto started = std::chrono::steady_clock::now();
  ++m.frame;
  m.clearBuckets();
  m.gather(scene);
  m.screen_px = glm::vec2(std::max(1, context.width()), std::max(1, context.height()));
  m.gatherHud(hud);
  m.sceneTime_s = scene.clock().time_s;
  const float clock = static_cast<float>(m.sceneTime_s);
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
    mini = minimapView(*m.minimapCamera, m.minimapWidget);
    m.minimapViewProjection = mini.viewProjection;
  }
  // Both views are placed before the one upload, since an object seen in both shares a single
  // instance.
  m.place(main, m.minimapCamera ? &mini : nullptr, dt, clock);
  m.uploadFrame();
  m.stats.build_ms =
      std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started).count();

  glEnable(GL_DEPTH_TEST);
  // The sky lies on the far plane, where its depth equals the cleared value; GL_LESS would reject
  // it.
  glDepthFunc(GL_LEQUAL);
  m.minimapDrawn = false;
  // The target is made on first use and kept. If the driver refuses it, this frame goes on without
  // a minimap and the next one tries again.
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

  // Colour needs no clear, because the sky fills what the models leave open. The triangle count
  // restarts here to leave out the minimap's.
  glClear(GL_DEPTH_BUFFER_BIT);
  m.submittedTriangles = 0;
  int draws = 1;
  // Near things first: the ground behind a creature is then never shaded.
  if (m.mainCamera) {
    draws += m.drawModels(main, true, Surface::Plain, clock);
    draws += m.drawModels(main, true, Surface::Terrain, clock);
  }
  // The sky comes before anything translucent: water writes no depth, so a later sky would paint
  // over water that has nothing opaque behind it.
  m.drawSky(main);
  if (m.mainCamera) {
    beginTranslucent();
    draws += m.drawShadows(main);
    draws += m.drawModels(main, true, Surface::Water, clock);
    draws += m.drawBars(main);
    endTranslucent();
  }
  m.stats.shadows = m.mainCamera ? static_cast<int>(m.shadows.size()) : 0;
  // Flecks share the bars' list, so 10 entries with 7 flecks count as 3 bars.
  m.stats.bars = m.mainCamera ? static_cast<int>(m.bars.size()) - m.flecks : 0;
  m.drewMain = m.mainCamera != nullptr;
  m.mainViewProjection = main.viewProjection;
  m.stats.drawCalls = draws + m.stats.minimapDrawCalls;
  m.stats.triangles = m.submittedTriangles;
  restoreDefaults(context);
}

std::optional<glm::mat4> Renderer::mainViewProjection() const {
  if (!impl_->drewMain) return std::nullopt;
  return impl_->mainViewProjection;
}

std::span<const ScreenRect> Renderer::barRects() const {
  return impl_->barRects;
}

GLuint Renderer::minimapTexture() const {
  return impl_->minimapDrawn ? impl_->minimap.texture() : 0;
}

glm::mat4 Renderer::minimapViewProjection() const {
  return impl_->minimapViewProjection;
}

glm::ivec2 Renderer::minimapSize() const {
  return {kMinimapSizePx, kMinimapSizePx};
}

std::optional<GLuint> Renderer::keptThumbnail(std::string_view model, int sizePx) const {
  const Impl& m = *impl_;
  // A 0 means there is no picture to be had, nullopt that none was asked for yet. thumbnail()
  // renders on nullopt alone, so this check also stops it when set-up failed.
  if (!m.ready || sizePx <= 0) return GLuint{0};
  const auto named = m.thumbnails.find(model);
  if (named == m.thumbnails.end()) return std::nullopt;
  for (const auto& [size, texture] : named->second) {
    if (size == sizePx) return texture;
  }
  return std::nullopt;
}

GLuint Renderer::thumbnail(std::string_view model, int sizePx) {
  if (const auto kept = keptThumbnail(model, sizePx)) return *kept;
  Impl& m = *impl_;
  auto named = m.thumbnails.find(model);
  if (named == m.thumbnails.end()) {
    named = m.thumbnails.emplace(std::string(model), std::vector<std::pair<int, GLuint>>()).first;
  }
  GLuint texture = 0;
  const int kind = m.kinds.resolve(model);
  if (kind >= 0) {
    PoseInput idle;
    idle.pose = Pose::Idle;
    // Releasing hands the texture to the kept list and empties the target, so the next picture
    // can't overwrite this one.
    if (m.renderPicture(kind, sizePx, idle, 0.0f)) texture = m.picture.releaseTexture();
  }
  restoreDefaults(m.context);
  // A 0 is stored as well, so an unknown model or a refused framebuffer isn't tried again at this
  // size.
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
    // Reads from the framebuffer renderPicture leaves bound, so it has to come before
    // restoreDefaults.
    glReadPixels(0, 0, sizePx, sizePx, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    ok = glGetError() == GL_NO_ERROR;
    // Top row first, as images are stored.
    const std::size_t row = static_cast<std::size_t>(sizePx) * 4;
    // Rows trade places up to the middle: of 5 rows, 0 swaps with 4 and 1 with 3, and row 2 stays.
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
