#pragma once

namespace qv {

// Registers every creature class: prey and civilians, the fighting animals, the patrol guard and
// the hazard, once.
void registerCreatures();

}  // namespace qv
