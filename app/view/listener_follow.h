#pragma once

#include <vector>

#include "platform/core/handle.h"

namespace qv {

class AudioDevice;
class Camera;
class Scene;

// Keeps the sound's listener where the player's eyes are: at the scene's main view, the active
// non-minimap camera of highest depth, so a roar nearby is loud and one across the map faint.
class ListenerFollow {
 public:
  void sceneLoaded(Scene& scene);
  void sceneUnloading() { cameras_.clear(); }
  void update(AudioDevice& audio) const;

 private:
  std::vector<Ref<Camera>> cameras_;
};

}  // namespace qv
