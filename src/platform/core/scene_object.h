#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/names.h"
#include "platform/core/transform.h"

namespace qv {

class Component;
class ComponentType;
class Scene;

// A node of a scene: name, tag, layer, its own active flag, ordered children and components.
// Objects are owned by their scene; everyone else holds them by Ref.
class SceneObject final : public Handled {
 public:
  SceneObject(Scene& scene, std::string_view name);
  ~SceneObject() override;

  Scene& scene() const { return scene_; }
  Name name() const { return name_; }
  void setName(std::string_view name) { name_ = Name(name); }
  Name tag() const { return tag_; }
  void setTag(std::string_view tag) { tag_ = Name(tag); }
  bool compareTag(Name tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // The object's own flag; it is live only while every ancestor is active too.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  SceneObject* parent() const { return parent_; }
  // Moves the object under `parent` (nullptr: the scene root), last among its new siblings,
  // keeping its world position and rotation. Refused (false) for a parent inside its own subtree.
  bool setParent(SceneObject* parent);
  const std::vector<SceneObject*>& children() const { return children_; }
  SceneObject* child(size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
  }
  SceneObject* findChild(std::string_view name) const;
  // Path from the scene root, names joined by '/'.
  std::string path() const;

  const std::vector<Component*>& components() const { return components_; }
  template <class T>
  T* getComponent() const {
    for (Component* c : components_) {
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  Component* getComponent(const ComponentType& type) const;
  template <class T>
  T* getComponentInChildren() const;

  bool destroyed() const { return destroyed_; }

 private:
  friend class Scene;

  Scene& scene_;
  Name name_;
  Name tag_{"Untagged"};
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  Transform transform_{*this};
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<Component*> components_;
};

template <class T>
T* SceneObject::getComponentInChildren() const {
  if (T* t = getComponent<T>()) return t;
  for (SceneObject* c : children_) {
    if (T* t = c->getComponentInChildren<T>()) return t;
  }
  return nullptr;
}

}  // namespace qv
