#pragma once

namespace qv {

// The sensor, the generic movers, the eating markers, the spinning prop, the building look, the
// patrol guard and the hazard. Safe to call more than once.
void registerSmallBehaviours();

}  // namespace qv
