#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/capture/frame_source.h"
#include "platform/gfx/x11_window_watch.h"

struct SDL_Window;

namespace qv {

enum class DisplayMode {
  Window,     // a real window on the desktop's display
  Offscreen,  // the same frames with no display: SDL's offscreen driver with EGL
};

struct GlContextOptions {
  DisplayMode mode = DisplayMode::Window;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Quorvane";
};

// The window (or offscreen surface) and its OpenGL ES 3.0 context: the one place that talks to
// SDL's video and GL set-up. Everything that draws takes the context as current; there is one
// per process.
class GlContext {
 public:
  // Nullptr with `error` set when no display, no ES 3.0 context, or no window can be had; the
  // message names --offscreen and --headless so a user knows the way out.
  static std::unique_ptr<GlContext> create(const GlContextOptions& options, std::string& error);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  DisplayMode mode() const { return mode_; }
  SDL_Window* window() const { return window_; }
  // The drawable's size in pixels, read again after a resize event.
  int width() const { return width_; }
  int height() const { return height_; }
  void refreshSize();
  void setFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  void present();
  // The window system destroyed the window from outside: the game should quit as on a close.
  bool windowGone() const { return mode_ == DisplayMode::Window && x11WindowGone(); }

  // Prepended to every shader source: the version line and default precision of this context.
  const char* shaderHeader() const { return shaderHeader_; }
  const std::string& versionText() const { return version_; }

 private:
  GlContext() = default;

  DisplayMode mode_ = DisplayMode::Window;
  SDL_Window* window_ = nullptr;
  void* gl_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool fullscreen_ = false;
  const char* shaderHeader_ = "";
  std::string version_;
};

// The back buffer of the context, as the screenshot source. Read it after drawing and before
// present(): the back buffer is undefined after a swap.
class GlFrameSource final : public FrameSource {
 public:
  explicit GlFrameSource(GlContext& context) : context_(context) {}
  int width() const override { return context_.width(); }
  int height() const override { return context_.height(); }
  bool readPixels(std::vector<std::uint8_t>& rgba) override;
  bool rowsBottomUp() const override { return true; }

 private:
  GlContext& context_;
};

// A one-channel 8-bit texture (a glyph atlas, a noise tile) of w x h bytes, rows packed, filtered
// linearly; `wrap` is GL_REPEAT or GL_CLAMP_TO_EDGE.
GLuint uploadR8Texture(int w, int h, const std::uint8_t* bytes, GLenum wrap);

// A linked program from vertex and fragment sources written without a version line. Zero with
// `error` holding the driver's log on failure.
GLuint linkProgram(const GlContext& context, const char* vertexSource, const char* fragmentSource,
                   std::string& error);

}  // namespace qv
