#pragma once

namespace qv {

class GlContext;
class Scene;
class UiSystem;
class SimulatedAdNetwork;

// The draw step of a frame with a display: the world from the scene's cameras, then the screens,
// the HUD and the ads over it, into the context's back buffer.
class FrameView {
 public:
  FrameView(GlContext& context, UiSystem& ui, SimulatedAdNetwork& ads);

  void draw(Scene& scene);

 private:
  GlContext& context_;
  UiSystem& ui_;
  SimulatedAdNetwork& ads_;
};

}  // namespace qv
