#include "platform/core/scene_object.h"

#include "platform/core/component.h"
#include "platform/core/component_type.h"
#include "platform/core/scene.h"

namespace qv {

SceneObject::SceneObject(Scene& scene, std::string_view name) : scene_(scene), name_(name) {}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (scene_.begun()) scene_.refreshActivity(*this);
}

SceneObject* SceneObject::findChild(std::string_view name) const {
  for (SceneObject* c : children_) {
    if (c->name_.str() == name) return c;
  }
  return nullptr;
}

std::string SceneObject::path() const {
  if (!parent_) return name_.str();
  return parent_->path() + "/" + name_.str();
}

Component* SceneObject::getComponent(const ComponentType& type) const {
  for (Component* c : components_) {
    if (&c->type() == &type) return c;
  }
  return nullptr;
}

}  // namespace qv
