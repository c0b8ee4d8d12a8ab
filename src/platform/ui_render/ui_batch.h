#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace qv {

class GlContext;

// How a quad's pixels are shaded: a shape in its colour, a glyph's coverage in its colour, or a
// picture tinted by its colour (cut to the shape).
enum class Fill : std::uint8_t { Solid, Glyph, Picture };

// A rounded box: `radius` 0 gives sharp corners, half the short side a pill or a disc. `soft` is
// the width of the edge's fade in pixels (1 for a crisp anti-aliased edge, more for a shadow);
// `ring` above 0 draws only a band that wide inside the edge.
struct BoxStyle {
  float radius = 0.0f;
  float soft = 1.0f;
  float ring = 0.0f;
};

// Every 2D primitive of a frame, batched into as few draws as their textures allow: the frame's
// vertices go up in one upload at end() into a buffer kept from frame to frame, then one draw
// per run of the same texture. Screen pixels, bottom left (0, 0), +y up.
class UiBatch {
 public:
  // Zero program with `error` set when the shaders do not build.
  bool init(const GlContext& context, std::string& error);
  ~UiBatch();

  void begin(glm::ivec2 screen_px);
  // A box from `min` to `max` with a colour per corner pair (top, bottom) for gradients.
  void box(glm::vec2 min, glm::vec2 max, glm::vec4 top, glm::vec4 bottom, const BoxStyle& shape);
  void box(glm::vec2 min, glm::vec2 max, glm::vec4 color, const BoxStyle& shape) {
    box(min, max, color, color, shape);
  }
  // A textured quad: `uv0` at `min`, `uv1` at `max`.
  void picture(GLuint texture, Fill fill, glm::vec2 min, glm::vec2 max, glm::vec2 uv0,
               glm::vec2 uv1, glm::vec4 color, const BoxStyle& shape = {});
  // A flat triangle (map markers, arrows).
  void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color);
  void end();

  std::size_t drawCalls() const { return drawCalls_; }

 private:
  struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
    float lx, ly, hx, hy;  // position from the shape's centre, and its half size
    float radius, soft, mode, ring;
  };

  struct Run {
    GLuint texture;
    std::size_t first;
    std::size_t count;
  };

  void use(GLuint texture);
  void quad(glm::vec2 min, glm::vec2 max, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 top,
            glm::vec4 bottom, Fill fill, const BoxStyle& shape);
  void closeRun();

  GLuint program_ = 0;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLuint white_ = 0;
  GLint screenLoc_ = -1;
  GLuint texture_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  std::size_t runStart_ = 0;
  std::size_t bufferCapacity_ = 0;
  std::size_t drawCalls_ = 0;
  glm::ivec2 screen_{0};
};

}  // namespace qv
