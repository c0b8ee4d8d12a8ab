#pragma once

struct SDL_Window;

namespace qv {

// A window the X server destroys from outside (a window manager's kill, `xdotool windowclose`)
// sends no close request: the next frame drawn into it fails with BadDrawable, and a connection
// the server cuts (`xkill`) fails every call after it. Xlib's default answer to both is to end
// the process with status 1. Watching the window's X connection turns the first into a close
// the frame loop sees (windowGone()) and the second into a clean exit with status 0: every
// stored key is on disk the moment it is written, so nothing is lost either way.
//
// Does nothing when the window is not on X11.
void watchX11Window(SDL_Window* window);
bool x11WindowGone();

}  // namespace qv
