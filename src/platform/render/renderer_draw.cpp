/*
 * Turns the instance lists of a frame or a picture into buffers and draw calls. uploadFrame comes
 * first: it lays out the joint rows, groups the shadows and records the strides and offsets that
 * the draw functions index by. Those functions take a ViewSetup, so one upload serves both the
 * main view and the minimap. Blended passes run between beginTranslucent and endTranslucent, after
 * the opaque models have filled the depth buffer. renderPicture takes the same route for one model
 * and replaces the frame's lists and buffers with its own.
 */
#include "platform/render/renderer_impl.h"

namespace qv {

namespace {

// The buffer grows to the vector's own capacity, so it is reallocated about as rarely as the
// vector: 5 items in a vector with room for 8 reserve 8, and later frames of up to 8 just
// overwrite. An empty list leaves the old contents, which no draw then reads.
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

void Renderer::Impl::uploadFrame() {
  // Each kind's rows in its instances' drawing order, every instance starting on a binding
  // boundary so that any run of them can be bound as the block of one draw.
  blockRows.clear();
  for (int k : usedKinds) {
    ModelKind& kind = kinds[k];
    kinds.upload(kind);
    const std::size_t rows = kind.jointCount * shaders::kRowsPerJoint;
    // Rounded up to the binding alignment: 50 rows with an alignment of 16 take 64. blockBase is a
    // sum of such strides, so it is aligned as well.
    kind.blockStride = (rows + blockAlignRows - 1) / blockAlignRows * blockAlignRows;
    kind.blockBase = blockRows.size();
    blockRows.resize(kind.blockBase + kind.upload.size() * kind.blockStride);
    for (std::size_t i = 0; i < kind.upload.size(); ++i) {
      // params.x holds the instance's first row in posedRows as a float, exact up to 16,777,216.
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
  // Shadows share one colour, so the order they blend in changes nothing.
  roundShadows = static_cast<std::size_t>(
      std::partition(shadows.begin(), shadows.end(),
                     [](const ShadowInstance& s) { return s.shape.w < 0.5f; }) -
      shadows.begin());
  uploadInstances(shadowInstances, shadows, shadowCapacity);
  uploadInstances(barInstances, bars, barCapacity);
}

// glUniform calls act on the current program, so glUseProgram comes first. GL ignores a location
// of -1, so a program may lack some of these uniforms. Values stay with their program, so one used
// for a second view needs this call again.
void Renderer::Impl::useProgram(const Program& p, const ViewSetup& v) const {
  glUseProgram(p.id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, noiseTexture);
  glUniform1i(p.noise, 0);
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

int Renderer::Impl::drawRun(const ModelKind& kind, const KindMesh& mesh, GLint strideLocation,
                            std::size_t first, std::size_t count) {
  if (count == 0 || mesh.indexCount == 0) return 0;
  glBindVertexArray(mesh.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, kind.instanceBuffer);
  glUniform1i(strideLocation, static_cast<GLint>(kind.blockStride));
  // As many instances per draw as the joint block holds.
  const std::size_t perDraw = std::max<std::size_t>(1, blockRowsMax / kind.blockStride);
  int draws = 0;
  // With 1024 rows in a block and a stride of 64, 40 instances go out as 16, 16 and 8.
  for (std::size_t at = first; at < first + count; at += perDraw) {
    const std::size_t n = std::min(perDraw, first + count - at);
    const std::size_t base = at * sizeof(ModelInstance);
    // An instanced draw in OpenGL ES 3.0 starts at the first element, so a later batch is reached
    // by moving the attribute pointers, which refer to the instance buffer bound above.
    for (GLuint loc = 3; loc <= 5; ++loc) {
      glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(ModelInstance),
                            reinterpret_cast<const void*>(base + (loc - 3) * sizeof(glm::vec4)));
    }
    // The range is a full block even for a short batch; the padding added at the end of blockRows
    // keeps the last one inside the buffer.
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
  // Every primitive is closed and wound counter-clockwise seen from outside in the world's own
  // axes; the mirrored projection turns that clockwise on screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  int draws = 0;
  const ModelProgram* bound = nullptr;
  for (int k : usedKinds) {
    ModelKind& kind = kinds[k];
    if (kind.surface != surface) continue;
    const ModelProgram& program = models[modelLookIndex(surface, kind.patterned)];
    if (&program != bound) {
      useProgram(program.program, v);
      glUniform1f(program.time, clock);
      bound = &program;
    }
    // Instances lie in the order far, near, both, minimap-only. With counts 3, 2, 4 and 1, the
    // main view draws 0 to 2 with the far mesh and 3 to 8 with the near one, and the minimap draws
    // 5 to 9.
    const std::size_t far = kind.count(Run::MainFar);
    const std::size_t near = kind.count(Run::MainNear);
    const std::size_t both = kind.count(Run::Both);
    if (mainView) {
      stats.instances += static_cast<int>(far + near + both);
      draws += drawRun(kind, kind.farMesh, program.stride, 0, far);
      draws += drawRun(kind, kind.nearMesh, program.stride, far, near + both);
    } else {
      draws += drawRun(kind, kind.nearMesh, program.stride, far + near,
                       both + kind.count(Run::MinimapOnly));
    }
  }
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  return draws;
}

int Renderer::Impl::drawShadows(const ViewSetup& v) {
  glBindVertexArray(shadowArray);
  glBindBuffer(GL_ARRAY_BUFFER, shadowInstances);
  // Three bounds make two ranges: 5 round shadows among 8 give 0 to 4 and 5 to 7.
  const std::size_t ends[] = {0, roundShadows, shadows.size()};
  int draws = 0;
  for (std::size_t look = 0; look < shadowPrograms.size(); ++look) {
    const std::size_t first = ends[look];
    const std::size_t count = ends[look + 1] - first;
    if (count == 0) continue;
    useProgram(shadowPrograms[look], v);
    const std::size_t base = first * sizeof(ShadowInstance);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance),
                          reinterpret_cast<const void*>(base + offsetof(ShadowInstance, centre)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance),
                          reinterpret_cast<const void*>(base + offsetof(ShadowInstance, shape)));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
    ++draws;
  }
  return draws;
}

int Renderer::Impl::drawBars(const ViewSetup& v) {
  if (bars.empty()) return 0;
  useProgram(bar, v);
  // The view's right and up axes orient the quads; bars and flecks go out together in one draw.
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
  glUniform4fv(skyFarGround, 1, &farGround[0]);
  glBindVertexArray(skyArray);
  // Drawn after the opaque world at the far plane, so only the pixels left open show it. A
  // software rasteriser shades the pixels that fail the depth test too, so the rows the ground
  // covers from edge to edge, seen from above, are left out altogether.
  glDepthMask(GL_FALSE);
  const glm::ivec2 size(static_cast<int>(screen_px.x), static_cast<int>(screen_px.y));
  // The eye's signed distance from the ground's top. A plane left at all zeros gives 0, so the
  // whole sky is drawn.
  const bool aboveGround = glm::dot(glm::vec3(groundTopPlane), v.eye) + groundTopPlane.w > 0.0f;
  const std::optional<RowSpan> hidden =
      aboveGround ? rowsCoveredBy(v.viewProjection, groundTop, size) : std::nullopt;
  if (!hidden) {
    glDrawArrays(GL_TRIANGLES, 0, 3);
  } else {
    glEnable(GL_SCISSOR_TEST);
    // With 720 rows and 0 to 299 hidden, the lower span is 0 to -1 and is skipped, and the upper
    // one becomes a scissor of 420 rows from 300.
    for (const RowSpan open :
         {RowSpan{0, hidden->first - 1}, RowSpan{hidden->last + 1, size.y - 1}}) {
      if (open.first > open.last) continue;
      glScissor(0, open.first, size.x, open.last - open.first + 1);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDisable(GL_SCISSOR_TEST);
  }
  glDepthMask(GL_TRUE);
}

void render_detail::beginTranslucent() {
  glEnable(GL_BLEND);
  // Alpha has factors of its own so that coverage adds up on a picture's transparent background:
  // 0.5 over 0 stays 0.5, where GL_SRC_ALPHA would store 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
}

void render_detail::endTranslucent() {
  glDisable(GL_BLEND);
  // glClear obeys the depth mask too, so with it left off the next depth clear would do nothing.
  glDepthMask(GL_TRUE);
}

void render_detail::restoreDefaults(const GlContext& context) {
  glBindVertexArray(0);
  glUseProgram(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, context.width(), context.height());
}

// On success the picture's framebuffer stays bound for the caller to read, and the caller then
// runs restoreDefaults. A refused framebuffer returns before the frame's lists are touched.
bool Renderer::Impl::renderPicture(int kindIndex, int sizePx, const PoseInput& pose, float clock) {
  if (!picture.framebuffer() || picture.width() != sizePx) {
    if (!picture.create(sizePx, sizePx)) return false;
  }
  // A picture taken between frames leaves the last frame's figures as they were.
  const RenderStats frameStats = stats;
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
  // The floor keeps the distance and the near plane above zero for a model without extent. A
  // radius of 1 gives a distance of about 3.28, with planes at 0.33 and 9.85.
  const float radius = std::max(kind.boundsRadius, 0.1f);
  constexpr float fov = 30.0f;
  // The bounding sphere is loose around a standing animal; a closer frame fills the picture.
  const float distance = radius / std::sin(glm::radians(fov * 0.5f)) * 0.85f;
  const glm::vec3 eye = centre + glm::normalize(glm::vec3(0.75f, 0.5f, 1.0f)) * distance;
  const ViewSetup view = lookAtView(eye, centre, fov, distance * 0.1f, distance * 3.0f);

  // Filed as MainNear, hence the main-view flag in the draws below: the minimap's range would
  // leave it out.
  addInstance(kindIndex, InstanceLook{}, glm::mat4(1.0f), joints, Run::MainNear, distance);
  if (kind.surface == Surface::Plain) {
    const glm::vec3 size = def.boundsMax - def.boundsMin;
    const ShadowLook& shade = shadowLookFor(kind);
    // A footprint 2 wide with a spread of 0.15 gets a half-width of 2 * 0.65 + 0.05 = 1.35.
    shadows.push_back({glm::vec4(centre.x, 0.02f, centre.z, shade.strength),
                       glm::vec4(size.x * (0.5f + shade.spread) + 0.05f,
                                 size.z * (0.5f + shade.spread) + 0.05f, 0.0f, shade.squareness)});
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
  // drawModels has added to the instance count, so the saved figures go back. submittedTriangles
  // needs no such care, as drawWorld zeroes it before its main pass.
  stats = frameStats;
  clearBuckets();
  return true;
}

}  // namespace qv
