#include "view/frame_view.h"

#include "platform/ui_render/ui_renderer.h"
#include "view/world_view.h"

namespace qv {

std::unique_ptr<FrameView> FrameView::create(GlContext& context, UiSystem& ui,
                                             SimulatedAdNetwork& ads,
                                             const std::filesystem::path& assets,
                                             std::string& error) {
  std::unique_ptr<FrameView> view(new FrameView(ui, ads));
  view->world_ = std::make_unique<WorldView>(context, assets / "models");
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
// would pull the GL state from under them; the request is noted and answered before the next
// frame's world is drawn, so a new picture shows one frame late.
std::uint32_t FrameView::picture(std::string_view model, int sizePx) {
  for (const Picture& p : pictures_) {
    if (p.sizePx == sizePx && p.model == model) return p.texture;
  }
  pictures_.push_back({std::string(model), sizePx, 0, false});
  return 0;
}

void FrameView::setFocusRing(const Button* button) {
  screens_->setFocusRing(button);
}

void FrameView::draw(Scene& scene) {
  for (Picture& p : pictures_) {
    if (p.rendered) continue;
    p.texture = world_->thumbnail(p.model, p.sizePx);
    p.rendered = true;
  }
  world_->draw(scene);
  screens_->draw(scene, ui_, ads_, world_->minimapTexture(), world_->minimapSize());
}

}  // namespace qv
