/*
 * Collects a frame's 2D shapes as triangles in CPU memory, then uploads and draws them together.
 * Boxes and pictures go through quad(), triangles are appended directly, and both keep call order,
 * so later shapes cover earlier ones. A change of texture closes the current run, and end() turns
 * each run into one draw call. init() has to succeed with a GL context current before a frame is
 * drawn, and a frame's shapes belong between begin() and end().
 */
#include "platform/ui_render/ui_batch.h"

#include <algorithm>
#include <cstddef>
#include <glm/common.hpp>

#include "platform/gfx/gl_context.h"

namespace qv {
namespace {

// Enough for a busy HUD with outlined text; the buffer grows (once) if a screen needs more.
constexpr std::size_t kInitialVertices = 24 * 1024;
constexpr std::size_t kExpectedRuns = 256;

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vLocal;
out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The shape is a signed distance: negative inside the box, zero on its edge. A `ring` of 2 maps
// the distances 0 and -4 to zero, so the visible band is 4 pixels wide, twice `ring`. The fade is
// centred on the edge and has a floor of 0.5, because smoothstep is undefined when its two limits
// meet at `soft` 0.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vLocal;
in vec4 vShape;
uniform sampler2D uTexture;
out vec4 fragColor;
float roundedBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  // One fetch chosen between, not one in each branch: a software rasteriser runs both.
  vec4 t = texture(uTexture, vUv);
  vec4 c = vColor * (vShape.z > 1.5 ? t : vec4(1.0, 1.0, 1.0, vShape.z > 0.5 ? t.r : 1.0));
  float d = roundedBox(vLocal.xy, vLocal.zw, vShape.x);
  if (vShape.w > 0.0) d = abs(d + vShape.w) - vShape.w;
  float soft = max(vShape.y, 0.5);
  c.a *= 1.0 - smoothstep(-soft * 0.5, soft * 0.5, d);
  fragColor = c;
}
)";

// Rounds to the nearest step instead of cutting down: 0.5 becomes 128. The clamp comes first,
// since a value past 255 would not fit the byte.
std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

bool UiBatch::init(const GlContext& context, std::string& error) {
  program_ = linkProgram(context, kVertex, kFragment, error);
  if (!program_) return false;
  screenLoc_ = glGetUniformLocation(program_, "uScreen");
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, lx)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, radius)));
  glBindVertexArray(0);

  // Solid shapes sample this, so they never break a batch of glyphs or pictures.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  vertices_.reserve(kInitialVertices);
  runs_.reserve(kExpectedRuns);
  return true;
}

// Names still zero are skipped, so a batch whose init() stopped early can be destroyed too.
UiBatch::~UiBatch() {
  if (white_) glDeleteTextures(1, &white_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

void UiBatch::begin(glm::ivec2 screen_px) {
  screen_ = screen_px;
  drawCalls_ = 0;
  vertices_.clear();
  runs_.clear();
  runStart_ = 0;
  texture_ = 0;
}

void UiBatch::use(GLuint texture) {
  if (texture == texture_) return;
  // The run is closed before the texture changes, because closeRun() files the pending vertices
  // under the texture still held here.
  closeRun();
  texture_ = texture;
}

// Files the vertices added since runStart_ as one run; with none added, no empty draw results. A
// texture of 0 is replaced by the white one.
void UiBatch::closeRun() {
  if (vertices_.size() > runStart_)
    runs_.push_back(Run{texture_ ? texture_ : white_, runStart_, vertices_.size() - runStart_});
  runStart_ = vertices_.size();
}

void UiBatch::box(glm::vec2 min, glm::vec2 max, glm::vec4 top, glm::vec4 bottom,
                  const BoxStyle& shape) {
  // When a texture is already in use the box joins its run, as the Solid fill ignores the sample.
  // Glyph, box, glyph from one atlas is therefore a single run.
  if (texture_ == 0) use(white_);
  quad(min, max, {0.0f, 0.0f}, {0.0f, 0.0f}, top, bottom, Fill::Solid, shape);
}

void UiBatch::picture(GLuint texture, Fill fill, glm::vec2 min, glm::vec2 max, glm::vec2 uv0,
                      glm::vec2 uv1, glm::vec4 color, const BoxStyle& shape) {
  use(texture);
  quad(min, max, uv0, uv1, color, color, fill, shape);
}

void UiBatch::quad(glm::vec2 min, glm::vec2 max, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 top,
                   glm::vec4 bottom, Fill fill, const BoxStyle& shape) {
  // The quad reaches past the box by the fade, so soft edges and shadows are not clipped.
  const float pad = shape.soft;
  const glm::vec2 centre = 0.5f * (min + max);
  const glm::vec2 half = 0.5f * (max - min);
  // Keeps the corners from overlapping: a radius of 28 on a 100 by 40 box becomes 20, which makes
  // a pill.
  const float radius = std::min(shape.radius, std::min(half.x, half.y));
  const glm::vec2 lo = min - pad;
  const glm::vec2 hi = max + pad;
  // Texture coordinates continue at the same rate into the padding, so `min` and `max` still land
  // on uv0 and uv1. A 10 pixel box with 1 pixel of padding spans -0.1 to 1.1. The floor prevents a
  // division by zero for an empty box.
  const glm::vec2 uvPerPx = (uv1 - uv0) / glm::max(max - min, glm::vec2(1e-6f));
  const auto corner = [&](float x, float y, const glm::vec4& c) {
    const glm::vec2 uv = uv0 + (glm::vec2(x, y) - min) * uvPerPx;
    vertices_.push_back(Vertex{x, y, uv.x, uv.y, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a),
                               x - centre.x, y - centre.y, half.x, half.y, radius, shape.soft,
                               static_cast<float>(fill), shape.ring});
  };
  corner(lo.x, lo.y, bottom);
  corner(hi.x, lo.y, bottom);
  corner(hi.x, hi.y, top);
  corner(lo.x, lo.y, bottom);
  corner(hi.x, hi.y, top);
  corner(lo.x, hi.y, top);
}

void UiBatch::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) {
  if (texture_ == 0) use(white_);
  for (const glm::vec2& p : {a, b, c}) {
    // A half size far beyond the point keeps the whole triangle inside its "shape".
    vertices_.push_back(Vertex{p.x, p.y, 0.0f, 0.0f, toByte(color.r), toByte(color.g),
                               toByte(color.b), toByte(color.a), 0.0f, 0.0f, 1e5f, 1e5f, 0.0f, 1.0f,
                               0.0f, 0.0f});
  }
}

void UiBatch::end() {
  closeRun();
  // The state is set here, not in begin(): pictures rendered on demand while the frame was being
  // built (thumbnails) may have changed any of it.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen_.x, screen_.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(screenLoc_, static_cast<float>(screen_.x), static_cast<float>(screen_.y));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glActiveTexture(GL_TEXTURE0);
  if (!vertices_.empty()) {
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > bufferCapacity_) {
      // Storage is replaced when a frame outgrows it and is not shrunk again; a smaller frame
      // overwrites the front of it.
      bufferCapacity_ = std::max(bytes, kInitialVertices * sizeof(Vertex));
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferCapacity_), nullptr,
                   GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    for (const Run& run : runs_) {
      glBindTexture(GL_TEXTURE_2D, run.texture);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
      ++drawCalls_;
    }
  }
  texture_ = 0;
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace qv
