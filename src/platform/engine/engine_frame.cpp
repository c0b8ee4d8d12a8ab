#include "platform/engine/engine_frame.h"

#include "platform/ads/ad_mediation.h"
#include "platform/core/services.h"
#include "platform/input/input_state.h"
#include "platform/scene_navigation/scene_navigation.h"
#include "platform/scene_physics/scene_physics.h"
#include "platform/ui/ui_system.h"

namespace qv {

void EngineFrame::beginFrame() {
  if (services_.input) services_.input->beginFrame();
  readInput();
  // Ad events arrive with the frame's input, so a load asked for during a frame is answered at
  // the start of the next one.
  if (services_.ads) services_.ads->pump(services_.runtime->clock().time_s);
  adEventsDelivered();
}

void EngineFrame::deliverInput(Scene& scene) {
  if (services_.ui && services_.input) services_.ui->pointerEvents(scene, *services_.input);
}

void EngineFrame::stepWorld(Scene& scene, float dt_s) {
  if (services_.physics) services_.physics->stepWorld(scene, dt_s);
}

void EngineFrame::afterFrameUpdates(Scene& scene) {
  if (services_.navigation) services_.navigation->update(scene.clock().deltaTime_s);
}

void EngineFrame::sceneUnloading(Scene&) {
  if (services_.ads) services_.ads->unsubscribeAll(AdOwner{services_.sceneSerial});
  if (services_.ui) services_.ui->forgetScene();
}

void EngineFrame::sceneLoaded(Scene& scene) {
  ++services_.sceneSerial;
  if (services_.physics) services_.physics->sceneLoading(scene);
  if (services_.navigation) services_.navigation->sceneLoading(scene);
}

}  // namespace qv
