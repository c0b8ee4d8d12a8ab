#pragma once

namespace qv {

// NavMeshAgent and NavMeshSurface under their scene-file names. Safe to call more than once.
void registerSceneNavigationComponents();

}  // namespace qv
