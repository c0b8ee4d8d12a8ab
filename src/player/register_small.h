#pragma once

namespace qv {

// The sensor, the generic movers, the eating markers, the spinning prop and the building look.
// Safe to call more than once.
void registerSmallBehaviours();

}  // namespace qv
