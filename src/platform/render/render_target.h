#pragma once

#include <GLES3/gl3.h>

namespace qv {

// An offscreen colour texture with its depth buffer, for the minimap and thumbnails. The
// texture outlives the target when released, so a cached thumbnail keeps only its pixels.
class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // False (with nothing made) when the driver refuses the framebuffer.
  bool create(int width, int height);
  void bind() const;
  GLuint texture() const { return texture_; }
  GLuint framebuffer() const { return framebuffer_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Hands the colour texture over to the caller and frees the rest.
  GLuint releaseTexture();

 private:
  void destroy();

  GLuint framebuffer_ = 0;
  GLuint texture_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace qv
