/*
 * Fills the component registry with the engine's classes, adding two itself and leaving the rest
 * to the UI, physics, navigation and render modules.
 */
#include "platform/engine/register_platform.h"

#include "platform/animation/animator_component.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component_type.h"
#include "platform/scene_navigation/register_scene_navigation.h"
#include "platform/scene_physics/register_scene_physics.h"
#include "platform/scene_view/view_components.h"
#include "platform/ui/register_ui.h"

namespace qv {

void registerPlatformComponents() {
  static bool done = false;
  if (done) return;
  // Set before registering, so a repeated or nested call returns without adding a name twice.
  done = true;
  ComponentRegistry& r = componentRegistry();
  r.add<AnimatorComponent>("Animator", order::kAnimation);
  r.add<AudioSource>("AudioSource");
  registerUiComponents();
  registerScenePhysicsComponents();
  registerSceneNavigationComponents();
  registerRenderComponents();
}

}  // namespace qv
