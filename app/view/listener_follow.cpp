/*
 * Gathers a scene's cameras once at load, then on each update puts the audio listener at the
 * active one of greatest depth. Cameras added after sceneLoaded are not considered until it runs
 * again.
 */
#include "view/listener_follow.h"

#include "platform/audio/audio_device.h"
#include "platform/core/scene.h"
#include "platform/scene_view/view_components.h"

namespace qv {
namespace {

void collect(const SceneObject& object, std::vector<Ref<Camera>>& out) {
  if (Camera* camera = object.getComponent<Camera>(); camera && !camera->minimap) {
    out.push_back(Ref<Camera>(camera));
  }
  for (const SceneObject* child : object.children()) collect(*child, out);
}

}  // namespace

void ListenerFollow::sceneLoaded(Scene& scene) {
  cameras_.clear();
  for (const SceneObject* root : scene.roots()) collect(*root, cameras_);
}

void ListenerFollow::update(AudioDevice& audio) const {
  const Camera* view = nullptr;
  for (const Ref<Camera>& ref : cameras_) {
    const Camera* camera = ref.get();
    // The strict comparison lets the first camera found win a tie in depth.
    if (camera && camera->isActiveAndEnabled() && (!view || camera->depth > view->depth)) {
      view = camera;
    }
  }
  // With no active camera the listener position is not touched.
  if (view) audio.setListenerPosition(view->transform().position());
}

}  // namespace qv
