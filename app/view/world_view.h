#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string_view>

namespace qv {

class GlContext;
class ModelLibrary;
class Renderer;
class Scene;
class UiSystem;

// The 3D side of a drawn frame: the model library and the renderer over it, behind a header of
// its own so the frame's two renderers are never compiled together (each brings its own
// drawing vocabulary).
class WorldView {
 public:
  WorldView(GlContext& context, const std::filesystem::path& models);
  ~WorldView();

  // The creatures' health bars keep clear of `hud`'s widgets.
  void draw(Scene& scene, const UiSystem& hud);
  std::uint32_t minimapTexture() const;  // a GL texture name; 0 while there is no minimap view
  glm::ivec2 minimapSize() const;
  // World to the main view's clip space as last drawn; nothing when no camera drew the world.
  std::optional<glm::mat4> viewProjection() const;
  std::uint32_t thumbnail(std::string_view model, int sizePx);

 private:
  std::unique_ptr<ModelLibrary> models_;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace qv
