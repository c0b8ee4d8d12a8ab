/*
 * Binds the window's framebuffer, sets the viewport to the full drawable and clears colour, depth
 * and stencil.
 */
#include "platform/gfx/sky_clear.h"

#include "platform/gfx/gl_context.h"

namespace qv {

void clearToSky(const GlContext& context) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, context.width(), context.height());
  // glClear leaves depth untouched while depth writes are off, as an earlier pass may have left
  // them.
  glDepthMask(GL_TRUE);
  glClearColor(0.66f, 0.82f, 0.95f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

}  // namespace qv
