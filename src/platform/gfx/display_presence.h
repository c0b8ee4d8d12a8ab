#pragma once

namespace qv {

// Whether a window could show anywhere. SDL falls back to its offscreen driver without a word
// when a desktop has no display, so the desktop asks its environment first; a browser page
// always has its canvas.
bool displayPresent();

}  // namespace qv
