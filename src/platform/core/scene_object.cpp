/*
 * Keeps a scene object's links, active flag and look-ups in step with the scene that owns it.
 * Changes to the hierarchy or the flag are made here first and then reported to the scene, which
 * updates activity only once it has begun.
 */
#include "platform/core/scene_object.h"

#include <algorithm>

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

bool SceneObject::setParent(SceneObject* parent) {
  // Starts at the new parent itself, so an object cannot become its own parent either.
  for (SceneObject* p = parent; p; p = p->parent_) {
    if (p == this) return false;
  }
  if (parent == parent_) return true;
  // Read before relinking, because world values are computed through parent_. Local scale is left
  // as it is.
  const glm::vec3 position = transform_.position();
  const glm::quat rotation = transform_.rotation();
  auto& from = parent_ ? parent_->children_ : scene_.roots_;
  from.erase(std::find(from.begin(), from.end(), this));
  (parent ? parent->children_ : scene_.roots_).push_back(this);
  parent_ = parent;
  scene_.structureChanged();
  transform_.setPosition(position);
  transform_.setRotation(rotation);
  if (scene_.begun()) scene_.refreshActivity(*this);
  return true;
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

// Matches the exact type by address, unlike the template, whose dynamic_cast also accepts derived
// classes.
Component* SceneObject::getComponent(const ComponentType& type) const {
  for (Component* c : components_) {
    if (&c->type() == &type) return c;
  }
  return nullptr;
}

}  // namespace qv
