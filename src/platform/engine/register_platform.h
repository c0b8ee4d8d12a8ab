#pragma once

namespace qv {

// Registers the engine's own component classes (Animator, AudioSource, the UI widgets, physics
// and navigation components) under their scene-file names. Safe to call more than once.
void registerPlatformComponents();

}  // namespace qv
