#pragma once

namespace qv {

// Registers the splash, loading, level selection and screenshot components. Safe to call more
// than once.
void registerFlowScreens();

}  // namespace qv
