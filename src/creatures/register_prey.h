#pragma once

namespace qv {

// Registers the thirteen grazing-animal classes and the six civilian classes, once.
void registerPreyAndCivilians();

}  // namespace qv
