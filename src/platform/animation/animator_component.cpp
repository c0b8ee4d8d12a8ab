/*
 * Ties a state machine to a scene object's life. Creation looks the named asset up and fills the
 * optional animator, and the frame update then passes the elapsed time on to it. While the
 * optional is empty, because creation has not run or the asset was refused, the forwarding calls
 * do nothing or return a neutral value, so callers need no check of their own.
 */
#include "platform/animation/animator_component.h"

#include "platform/animation/controller_library.h"
#include "platform/core/log.h"
#include "platform/core/services.h"

namespace qv {

void AnimatorComponent::describe(FieldTableBuilder<AnimatorComponent>& t) {
  t.field("controller", &AnimatorComponent::controller, "animator asset name");
}

void AnimatorComponent::onCreate() {
  ControllerLoad load = services().animators->get(controller);
  if (!load.controller) {
    logWarning("ANIMATION", object().path() + ": " + load.error);
    return;
  }
  animator_.emplace(std::move(load.controller));
}

void AnimatorComponent::onUpdate() {
  if (animator_) animator_->update(time().deltaTime_s);
}

void AnimatorComponent::setBool(std::string_view name, bool value) {
  if (animator_) animator_->setBool(name, value);
}
void AnimatorComponent::setBool(ParamId id, bool value) {
  if (animator_) animator_->setBool(id, value);
}
void AnimatorComponent::setTrigger(std::string_view name) {
  if (animator_) animator_->setTrigger(name);
}
void AnimatorComponent::setTrigger(ParamId id) {
  if (animator_) animator_->setTrigger(id);
}
bool AnimatorComponent::getBool(std::string_view name) const {
  return animator_ && animator_->getBool(name);
}
ParamId AnimatorComponent::paramId(std::string_view name) const {
  // The id handed out without an animator has index -1 and stays invalid after a later load, so
  // code that keeps ids must resolve them once the controller is there.
  return animator_ ? animator_->paramId(name) : ParamId{};
}
void AnimatorComponent::play(std::string_view state) {
  if (animator_) animator_->play(state);
}
std::string_view AnimatorComponent::currentState() const {
  return animator_ ? animator_->currentState().name : std::string_view();
}

}  // namespace qv
