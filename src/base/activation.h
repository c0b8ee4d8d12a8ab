#pragma once

#include <vector>

#include "platform/core/scene_object.h"

namespace qv {

// Showing and hiding scene objects held by reference. A reference the scene left empty is a
// content fault; it is skipped rather than crashing the level.
inline void show(const Ref<SceneObject>& o) {
  if (SceneObject* p = o.get()) p->setActive(true);
}
inline void hide(const Ref<SceneObject>& o) {
  if (SceneObject* p = o.get()) p->setActive(false);
}
inline void setActive(const Ref<SceneObject>& o, bool active) {
  if (SceneObject* p = o.get()) p->setActive(active);
}
inline void hideAll(const std::vector<Ref<SceneObject>>& objects) {
  for (const auto& o : objects) hide(o);
}
// Element i, or an empty reference when the array is shorter.
inline Ref<SceneObject> at(const std::vector<Ref<SceneObject>>& objects, int i) {
  return i >= 0 && i < static_cast<int>(objects.size()) ? objects[i] : Ref<SceneObject>();
}

}  // namespace qv
