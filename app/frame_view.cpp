/*
 * Draws a frame by clearing the context to the sky; the scene is not read.
 */
#include "frame_view.h"

#include "platform/gfx/gl_context.h"
#include "platform/gfx/sky_clear.h"

namespace qv {

FrameView::FrameView(GlContext& context, UiSystem& ui, SimulatedAdNetwork& ads)
    : context_(context), ui_(ui), ads_(ads) {}

void FrameView::draw(Scene&) {
  clearToSky(context_);
}

}  // namespace qv
