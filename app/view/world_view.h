#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string_view>

namespace qv {

class GlContext;
class ModelLibrary;
class Renderer;
class Scene;

// The 3D side of a drawn frame: the model library and the renderer over it, behind a header of
// its own so the frame's two renderers are never compiled together (each brings its own
// drawing vocabulary).
class WorldView {
 public:
  WorldView(GlContext& context, const std::filesystem::path& models);
  ~WorldView();

  void draw(Scene& scene);
  std::uint32_t minimapTexture() const;  // a GL texture name; 0 while there is no minimap view
  glm::ivec2 minimapSize() const;
  std::uint32_t thumbnail(std::string_view model, int sizePx);

 private:
  std::unique_ptr<ModelLibrary> models_;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace qv
