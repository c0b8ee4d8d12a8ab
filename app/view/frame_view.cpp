#include "view/frame_view.h"

#include <algorithm>

#include "platform/render/model.h"
#include "platform/render/renderer.h"
#include "platform/ui_render/ui_renderer.h"

namespace qv {

std::unique_ptr<FrameView> FrameView::create(GlContext& context, UiSystem& ui,
                                             SimulatedAdNetwork& ads,
                                             const std::filesystem::path& assets,
                                             std::string& error) {
  std::unique_ptr<FrameView> view(new FrameView(ui, ads));
  view->models_ = std::make_unique<ModelLibrary>(assets / "models");
  view->world_ = std::make_unique<Renderer>(context, *view->models_);
  UiRendererOptions options;
  options.spriteTable = assets / "ui" / "sprites.json";
  view->screens_ = UiRenderer::create(context, options, error);
  if (!view->screens_) return nullptr;
  FrameView& self = *view;
  view->screens_->setPictureSource(
      [&self](std::string_view model, int sizePx) { return self.picture(model, sizePx); });
  return view;
}

FrameView::FrameView(UiSystem& ui, SimulatedAdNetwork& ads) : ui_(ui), ads_(ads) {}

FrameView::~FrameView() = default;

// The screens ask for a picture in the middle of drawing themselves, where rendering a model
// would pull the GL state from under them; the request is noted and rendered before the next
// frame's world is drawn, so a new picture shows one frame late. The renderer keeps them.
std::uint32_t FrameView::picture(std::string_view model, int sizePx) {
  if (const auto kept = world_->keptThumbnail(model, sizePx)) return *kept;
  const bool noted = std::any_of(wanted_.begin(), wanted_.end(), [&](const Wanted& w) {
    return w.sizePx == sizePx && w.model == model;
  });
  if (!noted) wanted_.push_back({std::string(model), sizePx});
  return 0;
}

void FrameView::setFocusRing(const Button* button) {
  screens_->setFocusRing(button);
}

void FrameView::draw(Scene& scene) {
  for (const Wanted& w : wanted_) world_->thumbnail(w.model, w.sizePx);
  wanted_.clear();
  // The creatures' health bars keep clear of the HUD's widgets.
  world_->drawWorld(scene, &ui_);
  screens_->draw(scene, ui_, ads_,
                 {world_->minimapTexture(), world_->minimapSize(), world_->mainViewProjection()});
}

}  // namespace qv
