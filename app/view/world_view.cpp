/*
 * Owns the model library and the renderer that reads from it, and forwards each call to that
 * renderer.
 */
#include "view/world_view.h"

#include "platform/render/model.h"
#include "platform/render/renderer.h"

namespace qv {

// The renderer takes a reference to the library, so models_ must stay declared before renderer_.
WorldView::WorldView(GlContext& context, const std::filesystem::path& models)
    : models_(std::make_unique<ModelLibrary>(models)),
      renderer_(std::make_unique<Renderer>(context, *models_)) {}

// Defined here because the header only forward-declares the owned types.
WorldView::~WorldView() = default;

void WorldView::draw(Scene& scene) {
  renderer_->drawWorld(scene);
}

std::uint32_t WorldView::minimapTexture() const {
  return renderer_->minimapTexture();
}

glm::ivec2 WorldView::minimapSize() const {
  return renderer_->minimapSize();
}

std::uint32_t WorldView::thumbnail(std::string_view model, int sizePx) {
  return renderer_->thumbnail(model, sizePx);
}

}  // namespace qv
