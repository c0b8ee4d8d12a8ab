#pragma once

namespace qv {

// Registers the nineteen fighting-animal classes, one per row of fighting::kMembers. Safe to call
// more than once.
void registerFightingAnimals();

}  // namespace qv
