#pragma once

#include <string_view>

#include "platform/core/callbacks.h"
#include "platform/core/clock.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"

namespace qv {

class ComponentType;
class Scene;
struct Services;

// Base of every behaviour. The engine calls, in this order and per class execution order:
//   onCreate      once, when the object is first active in the hierarchy (at scene load for
//                 objects active then, else on first activation)
//   onStart       once, before the component's first physics step or frame update
//   onPhysicsStep every fixed 0.02 s step of game time, before the world steps
//   onTriggerEnter / onTriggerExit / onCollisionEnter   after the world stepped
//   onUpdate      every frame
//   (timed sequences and timers resume here, in the order they were started)
//   onAfterUpdate every frame, after all updates
//   onControllerHit  during a character-controller move that hits a collider
// Components of inactive objects, and disabled components, get none of the per-frame or contact
// callbacks. Deactivating the object or destroying the component ends its sequences and timers.
// An exception that escapes any of these, a timer, a timed sequence or a bound handler is logged
// with the class and the object's path, and the frame goes on (callback_guard.h).
class Component : public Handled {
 public:
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  Scene& scene() const { return object_->scene(); }
  Services& services() const;
  const Clock& time() const;
  const ComponentType& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

  // Calls the bound handler `method` (a name from this class's field table) after `delay_s`,
  // then every `period_s` if that is above 0. Unknown names are reported and ignored.
  void invoke(std::string_view method, float delay_s);
  void invokeRepeating(std::string_view method, float delay_s, float period_s);

  virtual void onCreate() {}
  virtual void onStart() {}
  virtual void onActivated() {}
  virtual void onDeactivated() {}
  virtual void onPhysicsStep() {}
  virtual void onUpdate() {}
  virtual void onAfterUpdate() {}
  virtual void onTriggerEnter(SceneObject& /*other*/) {}
  virtual void onTriggerExit(SceneObject& /*other*/) {}
  virtual void onCollisionEnter(SceneObject& /*other*/) {}
  virtual void onControllerHit(SceneObject& /*other*/) {}

 protected:
  Component() = default;

  // Runs the sequence at once up to its first wait; it then belongs to this component.
  void startSequence(Sequence sequence);
  // Ends every sequence and timer of this component.
  void stopAll();

 private:
  friend class Scene;
  friend class Scheduler;

  SceneObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  uint64_t serial_ = 0;  // creation order, ties execution order
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;  // last state reported through onActivated/onDeactivated
  bool destroyed_ = false;
  int scheduled_ = 0;  // sequences and timers this component owns
};

}  // namespace qv
