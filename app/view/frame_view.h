#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class GlContext;
class ModelLibrary;
class Renderer;
class Scene;
class SimulatedAdNetwork;
class Button;
class UiRenderer;
class UiSystem;

// The draw step of a frame with a display: the 3D world from the scene's cameras (with the
// minimap's view), then the screens, the HUD and the ads over it, into the context's back
// buffer. The screens' animal and level pictures are the 3D renderer's thumbnails.
class FrameView {
 public:
  // Nullptr with `error` set when the screens cannot be drawn (no font, a broken sprite table).
  static std::unique_ptr<FrameView> create(GlContext& context, UiSystem& ui,
                                           SimulatedAdNetwork& ads,
                                           const std::filesystem::path& assets, std::string& error);
  ~FrameView();

  // Draws the scene as the frame's layout of `ui` placed it.
  void draw(Scene& scene);
  // The button the keyboard's focus is on, ringed in the next draw (nullptr: none).
  void setFocusRing(const Button* button);

 private:
  struct Wanted {
    std::string model;
    int sizePx = 0;
  };

  FrameView(UiSystem& ui, SimulatedAdNetwork& ads);
  std::uint32_t picture(std::string_view model, int sizePx);

  UiSystem& ui_;
  SimulatedAdNetwork& ads_;
  std::unique_ptr<ModelLibrary> models_;
  std::unique_ptr<Renderer> world_;
  std::unique_ptr<UiRenderer> screens_;
  std::vector<Wanted> wanted_;  // pictures asked for and not yet rendered
};

}  // namespace qv
