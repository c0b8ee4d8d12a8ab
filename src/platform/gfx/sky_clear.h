#pragma once

namespace qv {

class GlContext;

// Fills the whole drawable with the horizon's sky colour and clears depth: the backdrop every
// frame is drawn over.
void clearToSky(const GlContext& context);

}  // namespace qv
