#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "platform/gfx/x11_window_watch.h"

namespace qv {
namespace {

// Xlib's handlers are process-wide functions, so what they need is too.
std::atomic<bool> gone{false};
XErrorHandler earlier = nullptr;
Window watched = 0;
// GLX's own "bad drawable", which a swap into the vanished window brings; 0 without GLX.
int glxBadDrawable = 0;
constexpr int kGlxBadDrawableOffset = 2;  // GLXBadDrawable in glxproto.h

// The server tells of the destruction before any draw fails, as SDL pumps its events: the frame
// that follows is then not drawn into a window that no longer exists (the GL driver may crash).
int onEvent(void*, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT || event->syswm.msg->subsystem != SDL_SYSWM_X11) return 1;
  const XEvent& x = event->syswm.msg->msg.x11.event;
  if (x.type == DestroyNotify && x.xdestroywindow.window == watched) gone = true;
  return 1;
}

int onError(Display* display, XErrorEvent* event) {
  const int code = event->error_code;
  // Once the window is gone every request about it fails; none of that is the game's fault.
  if (gone || code == BadDrawable || code == BadWindow ||
      (glxBadDrawable != 0 && code == glxBadDrawable)) {
    gone = true;
    return 0;
  }
  return earlier ? earlier(display, event) : 0;
}

// Xlib ends the process once this returns; a display that is gone cannot be drawn to again.
int onConnectionLost(Display*) {
  static constexpr char kNote[] = "the display closed the game's window\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kNote, sizeof kNote - 1);
  _exit(0);
}

}  // namespace

void watchX11Window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watched = info.info.x11.window;
  int opcode = 0, firstEvent = 0, firstError = 0;
  if (XQueryExtension(info.info.x11.display, "GLX", &opcode, &firstEvent, &firstError))
    glxBadDrawable = firstError + kGlxBadDrawableOffset;
  earlier = XSetErrorHandler(onError);
  XSetIOErrorHandler(onConnectionLost);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_AddEventWatch(onEvent, nullptr);
}

bool x11WindowGone() {
  return gone;
}

}  // namespace qv
