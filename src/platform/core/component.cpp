/*
 * Passes a component's requests on to the scene that its object belongs to, which supplies the
 * services, clock and scheduler. Sequences and timers start only while the component is not
 * destroyed and its object is active in the hierarchy; the enabled flag plays no part.
 */
#include "platform/core/component.h"

#include <string>

#include "platform/core/component_type.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace qv {

Component::~Component() = default;

Services& Component::services() const {
  return scene().services();
}
const Clock& Component::time() const {
  return scene().clock();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  scene().refreshLive(*this);
}

void Component::startSequence(Sequence sequence) {
  if (destroyed_ || !object_->activeInHierarchy()) return;  // as engines do: nothing starts
  scene().scheduler().startSequence(*this, std::move(sequence));
}

void Component::invoke(std::string_view method, float delay_s) {
  invokeRepeating(method, delay_s, 0.0f);
}

void Component::invokeRepeating(std::string_view method, float delay_s, float period_s) {
  // The name is resolved before the activity test, so an unknown name is logged even when the
  // object is inactive.
  const HandlerAccess* handler = type_->fields().handler(method);
  if (!handler) {
    logWarning("SCENE", type_->name() + " has no handler \"" + std::string(method) +
                            "\" to call later; ignored");
    return;
  }
  if (destroyed_ || !object_->activeInHierarchy()) return;
  scene().scheduler().startTimer(*this, *handler, delay_s, period_s);
}

void Component::stopAll() {
  scene().scheduler().stopAll(*this);
}

}  // namespace qv
