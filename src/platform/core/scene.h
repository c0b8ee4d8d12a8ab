#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/callbacks.h"
#include "platform/core/check.h"
#include "platform/core/clock.h"
#include "platform/core/component_type.h"
#include "platform/core/field_codec.h"
#include "platform/core/scene_object.h"
#include "platform/core/scheduler.h"

namespace qv {

class Component;
class ComponentType;
struct Services;

// The objects of one loaded scene and the machinery that calls their components: creation and
// start in execution order, per-callback dispatch lists, deferred destruction and the scheduler.
class Scene final : public ObjectResolver {
 public:
  Scene(std::string name, const Clock& clock, Services* services);
  ~Scene() override;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Services& services() const { return *services_; }
  const Clock& clock() const { return clock_; }
  Scheduler& scheduler() { return scheduler_; }

  // Building. Objects made before `begin()` are the scene file's; `begin()` then creates and
  // starts everything active, as a scene load does.
  SceneObject& createObject(std::string_view name, SceneObject* parent = nullptr);
  Component& addComponent(SceneObject& object, const ComponentType& type);
  template <class T>
  T& addComponent(SceneObject& object);
  void begin();
  bool begun() const { return begun_; }

  // Queues the object (with its children) for removal at the end of the frame. Its components
  // stop receiving callbacks at once.
  void destroy(SceneObject& object);

  // Look-ups, for creation and start time: never per frame.
  template <class T>
  T* find() const;
  Component* find(const ComponentType& type) const;
  SceneObject* findWithTag(Name tag) const;
  SceneObject* findByName(std::string_view name) const;
  SceneObject* findObject(std::string_view path) const override;
  const std::vector<SceneObject*>& roots() const { return roots_; }

  // Moves on whenever the hierarchy's shape changes: an object or a component added, an object
  // destroyed or removed, a parent changed. Caches of the hierarchy (the UI's widget lists)
  // rebuild when it differs from the value they were built at. No two scenes ever share a value,
  // so a cache cannot mistake a new scene for the old one at the same address.
  uint64_t structureVersion() const { return structureVersion_; }

  // Frame phases, driven by the runtime in the order of a frame.
  void runStarts();
  void dispatch(Callback callback);
  void dispatchContact(Callback callback, SceneObject& self, SceneObject& other);
  void flushDestroyed();

  // Activation bookkeeping, called by SceneObject::setActive and Component::setEnabled.
  void refreshActivity(SceneObject& object);
  void refreshLive(Component& component);

 private:
  friend class SceneObject;

  void createComponent(Component& c);
  void joinLists(Component& c);
  void mergePending();
  void collect(SceneObject& o, std::vector<Component*>& out) const;
  void structureChanged();

  std::string name_;
  const Clock& clock_;
  Services* services_;
  Scheduler scheduler_;
  bool begun_ = false;
  uint64_t nextSerial_ = 1;
  uint64_t structureVersion_ = 0;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<SceneObject*> roots_;
  std::array<std::vector<Component*>, static_cast<size_t>(Callback::Count)> lists_;
  std::vector<Component*> pendingJoin_;  // created during a dispatch; join after it
  std::vector<Component*> pendingStart_;
  std::vector<SceneObject*> destroyQueue_;
  int dispatching_ = 0;
};

template <class T>
T& Scene::addComponent(SceneObject& object) {
  const ComponentType* type = componentRegistry().find(typeid(T));
  QV_CHECK(type != nullptr, "a component class must be registered before it is added");
  return static_cast<T&>(addComponent(object, *type));
}

template <class T>
T* Scene::find() const {
  for (const auto& c : components_) {
    if (!c->destroyed_ && c->object().activeInHierarchy()) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
  }
  return nullptr;
}

}  // namespace qv
