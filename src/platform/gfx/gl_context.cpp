/*
 * Brings up SDL video, a window and an OpenGL ES 3 context, and offers the pixel, texture and
 * shader helpers that drawing code shares. create() checks for a display first, then makes the
 * window, the context and the version check in that order, and any failure returns null with a
 * message. The helpers work on whichever context is current, so they may be called only after
 * create() has succeeded.
 */
#include "platform/gfx/gl_context.h"

#include <SDL.h>

#include <cstring>

#include "platform/gfx/display_presence.h"
#include "platform/gfx/x11_window_watch.h"

namespace qv {

namespace {

constexpr const char* kWayOut = "; run with --offscreen to draw without a display, or --headless";

bool videoReady(DisplayMode mode, std::string& error) {
  if (mode == DisplayMode::Offscreen) {
    // The hint is read when the video subsystem starts, so it has to come before
    // SDL_InitSubSystem.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  } else if (!displayPresent()) {
    // SDL would quietly fall back to its offscreen driver and open a window nobody sees.
    error = "no display to open the game window on (DISPLAY is not set)" + std::string(kWayOut);
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("the video system did not start: ") + SDL_GetError() + kWayOut;
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL_VIDEODRIVER=offscreen counts as a display on the desktop, so Window mode can get this far
  // with the offscreen driver and is refused here.
  if (mode == DisplayMode::Window && driver && std::strcmp(driver, "offscreen") == 0) {
    error = "no display to open the game window on" + std::string(kWayOut);
    return false;
  }
  return true;
}

// Whether the current context is OpenGL ES 3.0 or later.
bool isEs3(const char* version) {
  // "OpenGL ES 3.2" yields 3 and passes. "OpenGL ES 2.0" fails on the number, and a desktop string
  // such as "4.6.0" fails to match at all. A null string, as when no context is current, also
  // fails.
  int major = 0;
  return version && std::sscanf(version, "OpenGL ES %d", &major) == 1 && major >= 3;
}

}  // namespace

std::unique_ptr<GlContext> GlContext::create(const GlContextOptions& options, std::string& error) {
  if (!videoReady(options.mode, error)) return nullptr;
  // Made only once video has started, so the destructor's SDL_QuitSubSystem has a start to pair
  // with. From here on each early return lets the destructor release whatever was made so far.
  std::unique_ptr<GlContext> c(new GlContext());
  c->mode_ = options.mode;

  // SDL uses these when it picks the window's pixel format and creates the context, so they must
  // be set before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.mode == DisplayMode::Window) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  c->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!c->window_) {
    error = std::string("the game window could not be made: ") + SDL_GetError() + kWayOut;
    return nullptr;
  }
  c->gl_ = SDL_GL_CreateContext(c->window_);
  if (!c->gl_) {
    error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError() + kWayOut;
    return nullptr;
  }
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  c->version_ = version ? version : "";
  if (!isEs3(version)) {
    error = "OpenGL ES 3.0 or later is needed, the driver gives \"" + c->version_ + "\"" + kWayOut;
    return nullptr;
  }
  // GLSL ES requires the version line to come first in a shader, which is why compile() puts this
  // text ahead of the source.
  c->shaderHeader_ = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  // Offscreen frames never wait for a refresh, even when vsync is asked for.
  SDL_GL_SetSwapInterval(options.vsync && options.mode == DisplayMode::Window ? 1 : 0);
  c->fullscreen_ = options.fullscreen;
  c->refreshSize();
  if (options.mode == DisplayMode::Window) watchX11Window(c->window_);
  return c;
}

GlContext::~GlContext() {
  // A window destroyed from outside is left as it is: tearing it down would send requests about
  // it, and SDL's video shutdown puts Xlib's own error handler back, which ends the process
  // with status 1 on the first error they bring.
  if (windowGone()) return;
  // The context goes before the window it draws to. Either may be null after a failed create().
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::refreshSize() {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  // Falls back to the window's size, which on a high-density display can be smaller than its size
  // in pixels.
  if (width_ <= 0 || height_ <= 0) SDL_GetWindowSize(window_, &width_, &height_);
}

void GlContext::setFullscreen(bool on) {
  if (mode_ != DisplayMode::Window || on == fullscreen_) return;
  // SDL returns 0 on success. After a failure the flag keeps its old value, so asking again tries
  // again.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = on;
  refreshSize();
}

void GlContext::present() {
  SDL_GL_SwapWindow(window_);
}

// Fills `rgba` with four bytes per pixel, bottom row first: 1280 x 720 takes 3,686,400 bytes. An
// empty drawable returns false and leaves the vector untouched. Framebuffer 0 stays bound for
// reading afterwards.
bool GlFrameSource::readPixels(std::vector<std::uint8_t>& rgba) {
  const int w = width();
  const int h = height();
  if (w <= 0 || h <= 0) return false;
  rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL keeps an error until it is read, so one left by an earlier call also makes this false.
  return glGetError() == GL_NO_ERROR;
}

GLuint uploadR8Texture(int w, int h, const std::uint8_t* bytes, GLenum wrap) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are packed without padding. With GL's default alignment of 4, a texture 5 bytes wide
  // would be read as 8 bytes a row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, bytes);
  // There are no mipmaps, and GL's default minifying filter needs them; without this the texture
  // would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
  glBindTexture(GL_TEXTURE_2D, 0);
  // Back to GL's default, which other uploads may count on.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return texture;
}

namespace {

// Returns a shader the caller must delete, or 0 with the driver's log in `error`, cut to fit the
// buffer.
GLuint compile(GLenum kind, const char* header, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  const char* parts[] = {header, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char log[2048] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GLuint linkProgram(const GlContext& context, const char* vertexSource, const char* fragmentSource,
                   std::string& error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, context.shaderHeader(), vertexSource, error);
  if (!vs) return 0;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, context.shaderHeader(), fragmentSource, error);
  if (!fs) {
    // The vertex shader has already compiled and would leak if only the fragment one failed.
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them along with the program, so
  // the caller has just the program to delete.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  char log[2048] = {};
  glGetProgramInfoLog(program, sizeof log, nullptr, log);
  error = std::string("shader link: ") + log;
  glDeleteProgram(program);
  return 0;
}

}  // namespace qv
