/*
 * Owns a scene's objects and components and decides when component callbacks run. Adding or
 * activating leads through createComponent, which runs onCreate, joins the per-callback lists and
 * updates liveness; onStart waits for a later dispatch. Before begin, objects and components are
 * only recorded. The lists take no newcomers while dispatching_ is above zero; those wait in
 * pendingJoin_. Destroying takes effect on liveness at once, but memory and raw pointers stay
 * until flushDestroyed, which must run outside callbacks.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/callback_guard.h"
#include "platform/core/component.h"
#include "platform/core/component_type.h"

namespace qv {
namespace {

bool runsBefore(const Component* a, const Component* b, int orderA, int orderB, uint64_t serialA,
                uint64_t serialB) {
  (void)a;
  (void)b;
  return orderA != orderB ? orderA < orderB : serialA < serialB;
}

// Shared by every scene of the process, so a version names one shape of one scene.
uint64_t nextStructureVersion() {
  static uint64_t last = 0;
  return ++last;
}

}  // namespace

Scene::Scene(std::string name, const Clock& clock, Services* services)
    : name_(std::move(name)),
      clock_(clock),
      services_(services),
      structureVersion_(nextStructureVersion()) {
  for (auto& list : lists_) list.reserve(256);
  pendingJoin_.reserve(64);
  pendingStart_.reserve(256);
  destroyQueue_.reserve(64);
}

Scene::~Scene() {
  // Components go before the objects they sit on (member order would do it too; be explicit).
  components_.clear();
  objects_.clear();
}

SceneObject& Scene::createObject(std::string_view name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, name));
  SceneObject& o = *objects_.back();
  o.parent_ = parent;
  structureChanged();
  if (parent) {
    parent->children_.push_back(&o);
  } else {
    roots_.push_back(&o);
  }
  // Before begin the flag is left alone; begin computes it for the whole tree.
  if (begun_) {
    o.activeInHierarchy_ = o.activeSelf_ && (!parent || parent->activeInHierarchy_);
  }
  return o;
}

Component& Scene::addComponent(SceneObject& object, const ComponentType& type) {
  components_.push_back(type.create());
  Component& c = *components_.back();
  c.object_ = &object;
  c.type_ = &type;
  c.serial_ = nextSerial_++;
  object.components_.push_back(&c);
  structureChanged();
  if (begun_ && object.activeInHierarchy_) createComponent(c);
  return c;
}

// An inactive or destroyed object hides its whole subtree, and components already created are left
// out so that none is created twice.
void Scene::collect(SceneObject& o, std::vector<Component*>& out) const {
  if (!o.activeSelf_ || o.destroyed_) return;
  for (Component* c : o.components_) {
    if (!c->created_) out.push_back(c);
  }
  for (SceneObject* child : o.children_) collect(*child, out);
}

static void sortByExecutionOrder(std::vector<Component*>& cs) {
  // Stable, so equal orders keep their incoming order, which after collect is parents before
  // children.
  std::stable_sort(cs.begin(), cs.end(), [](const Component* a, const Component* b) {
    return a->type().order() < b->type().order();
  });
}

void Scene::begin() {
  std::vector<Component*> fresh;
  for (SceneObject* root : roots_) {
    refreshActivity(*root);  // sets activeInHierarchy for the whole tree
    collect(*root, fresh);
  }
  begun_ = true;
  sortByExecutionOrder(fresh);
  for (Component* c : fresh) {
    // An earlier onCreate in this loop may have created or deactivated later entries, so both are
    // checked again.
    if (!c->created_ && c->object().activeInHierarchy()) createComponent(*c);
  }
}

void Scene::createComponent(Component& c) {
  // Set before onCreate, so a handler that toggles activity cannot cause a second creation.
  c.created_ = true;
  if (c.type().implements(Callback::Create)) guardCallback(c, "onCreate", [&] { c.onCreate(); });
  joinLists(c);
  if (c.type().implements(Callback::Start)) {
    pendingStart_.push_back(&c);
  } else {
    c.started_ = true;
  }
  // Comes last, so onActivated follows onCreate and does not run if onCreate left the object
  // inactive.
  refreshLive(c);
}

void Scene::joinLists(Component& c) {
  // Inserting now could shift entries under the index loop in dispatch and run one component
  // twice.
  if (dispatching_ > 0) {
    pendingJoin_.push_back(&c);
    return;
  }
  const int order = c.type().order();
  for (size_t i = 0; i < lists_.size(); ++i) {
    const auto cb = static_cast<Callback>(i);
    if (cb == Callback::Create || cb == Callback::Start || !c.type().implements(cb)) continue;
    auto& list = lists_[i];
    auto at =
        std::upper_bound(list.begin(), list.end(), &c, [&](const Component* x, const Component* y) {
          // upper_bound passes the new component first, so x is c and `order` is its order.
          // Inserting order 5 into 1, 5, 9 lands after the existing 5 if that one has the lower
          // serial, otherwise before it.
          return runsBefore(x, y, order, y->type().order(), x->serial_, y->serial_);
        });
    list.insert(at, &c);
  }
}

// Needs dispatching_ at zero: above that, joinLists would append to the vector being walked.
void Scene::mergePending() {
  if (pendingJoin_.empty()) return;
  // Joining may not start new dispatches, so iterate over a stable view and clear after.
  for (size_t i = 0; i < pendingJoin_.size(); ++i) joinLists(*pendingJoin_[i]);
  pendingJoin_.clear();
}

void Scene::runStarts() {
  // Start may create or activate more components; they start in the same pass.
  bool progressed = true;
  // Ends when a pass starts nothing. With A live and B not, pass one starts A and requeues B; pass
  // two only requeues B, which then waits for a later dispatch.
  while (progressed && !pendingStart_.empty()) {
    progressed = false;
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    sortByExecutionOrder(batch);
    for (Component* c : batch) {
      if (c->destroyed_) continue;
      if (!c->live_) {
        pendingStart_.push_back(c);  // starts when it is first live
        continue;
      }
      c->started_ = true;
      progressed = true;
      guardCallback(*c, "onStart", [c] { c->onStart(); });
    }
  }
}

void Scene::dispatch(Callback callback) {
  runStarts();
  mergePending();
  auto& list = lists_[static_cast<size_t>(callback)];
  ++dispatching_;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    // A component that becomes live during this loop may not have had onStart yet, so it is
    // skipped until a later dispatch.
    if (!c->live_ || !c->started_) continue;
    switch (callback) {
      case Callback::PhysicsStep:
        guardCallback(*c, "onPhysicsStep", [c] { c->onPhysicsStep(); });
        break;
      case Callback::Update:
        guardCallback(*c, "onUpdate", [c] { c->onUpdate(); });
        break;
      case Callback::AfterUpdate:
        guardCallback(*c, "onAfterUpdate", [c] { c->onAfterUpdate(); });
        break;
      default:
        break;
    }
  }
  --dispatching_;
  if (dispatching_ == 0) mergePending();
}

void Scene::dispatchContact(Callback callback, SceneObject& self, SceneObject& other) {
  if (self.destroyed_ || !self.activeInHierarchy_) return;
  ++dispatching_;
  // Index loop: a handler may add components to the object.
  for (size_t i = 0; i < self.components_.size(); ++i) {
    Component* c = self.components_[i];
    // Checks live_ but not started_, so a contact can arrive before onStart. A handler that
    // destroys or deactivates the object clears live_, which stops the remaining calls.
    if (!c->live_ || !c->type().implements(callback)) continue;
    switch (callback) {
      case Callback::TriggerEnter:
        guardCallback(*c, "onTriggerEnter", [&] { c->onTriggerEnter(other); });
        break;
      case Callback::TriggerExit:
        guardCallback(*c, "onTriggerExit", [&] { c->onTriggerExit(other); });
        break;
      case Callback::CollisionEnter:
        guardCallback(*c, "onCollisionEnter", [&] { c->onCollisionEnter(other); });
        break;
      case Callback::ControllerHit:
        guardCallback(*c, "onControllerHit", [&] { c->onControllerHit(other); });
        break;
      default:
        break;
    }
  }
  --dispatching_;
  if (dispatching_ == 0) mergePending();
}

void Scene::refreshActivity(SceneObject& object) {
  const bool active = object.activeSelf_ && !object.destroyed_ &&
                      (!object.parent_ || object.parent_->activeInHierarchy_);
  const bool changed = active != object.activeInHierarchy_;
  // Stored before recursing, because each child reads its parent's flag.
  object.activeInHierarchy_ = active;
  if (!begun_) {
    for (SceneObject* child : object.children_) refreshActivity(*child);
    return;
  }
  if (changed && active) {
    // First activation creates the subtree's components in execution order.
    std::vector<Component*> fresh;
    for (SceneObject* child : object.children_) refreshActivity(*child);
    collect(object, fresh);
    sortByExecutionOrder(fresh);
    for (Component* c : fresh) {
      if (!c->created_ && c->object().activeInHierarchy()) createComponent(*c);
    }
    for (Component* c : object.components_) refreshLive(*c);
    return;
  }
  if (changed) {
    for (Component* c : object.components_) {
      scheduler_.stopAll(*c);
      refreshLive(*c);
    }
  }
  for (SceneObject* child : object.children_) refreshActivity(*child);
}

void Scene::structureChanged() {
  structureVersion_ = nextStructureVersion();
}

void Scene::refreshLive(Component& c) {
  // All four conditions must hold. Callbacks run only when the result changes, so repeated calls
  // are quiet.
  const bool live = c.created_ && !c.destroyed_ && c.enabled_ && c.object_->activeInHierarchy_;
  if (live == c.live_) return;
  // Written before the callback, so a nested call from the handler compares against the new state.
  c.live_ = live;
  if (live) {
    if (c.type().implements(Callback::Activated))
      guardCallback(c, "onActivated", [&] { c.onActivated(); });
  } else if (c.type().implements(Callback::Deactivated)) {
    guardCallback(c, "onDeactivated", [&] { c.onDeactivated(); });
  }
}

void Scene::destroy(SceneObject& object) {
  if (object.destroyed_) return;
  // Marked first, so a handler that destroys the same object again returns at once.
  object.destroyed_ = true;
  structureChanged();
  for (Component* c : object.components_) {
    c->destroyed_ = true;
    scheduler_.stopAll(*c);
    // The component's destroyed_ is already set, so this clears live_ and lets a live component
    // receive onDeactivated.
    refreshLive(*c);
  }
  for (SceneObject* child : object.children_) destroy(*child);
  object.activeInHierarchy_ = false;
  destroyQueue_.push_back(&object);
}

void Scene::flushDestroyed() {
  if (destroyQueue_.empty()) return;
  structureChanged();
  for (SceneObject* o : destroyQueue_) {
    auto& siblings = o->parent_ ? o->parent_->children_ : roots_;
    // A destroyed parent takes its child list with it, so only links from surviving parents or
    // roots_ need removing. No object is freed yet, so parent_ is still readable.
    if (!o->parent_ || !o->parent_->destroyed_) {
      siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
    }
  }
  destroyQueue_.clear();
  // Raw pointers in the lists go before the components they point to, and components go before
  // their objects.
  for (auto& list : lists_) {
    list.erase(std::remove_if(list.begin(), list.end(), [](Component* c) { return c->destroyed_; }),
               list.end());
  }
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                     [](Component* c) { return c->destroyed_; }),
                      pendingStart_.end());
  components_.erase(std::remove_if(components_.begin(), components_.end(),
                                   [](const auto& c) { return c->destroyed_; }),
                    components_.end());
  objects_.erase(
      std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyed_; }),
      objects_.end());
}

Component* Scene::find(const ComponentType& type) const {
  // Matches the exact type by address and returns the earliest added match; a disabled component
  // on an active object counts too.
  for (const auto& c : components_) {
    if (&c->type() == &type && !c->destroyed_ && c->object().activeInHierarchy()) return c.get();
  }
  return nullptr;
}

SceneObject* Scene::findWithTag(Name tag) const {
  for (const auto& o : objects_) {
    if (o->tag_ == tag && o->activeInHierarchy_) return o.get();
  }
  return nullptr;
}

SceneObject* Scene::findByName(std::string_view name) const {
  for (const auto& o : objects_) {
    // Compares text without interning `name`, so lookups add nothing to the name table.
    if (!o->destroyed_ && o->activeInHierarchy_ && o->name_.str() == name) return o.get();
  }
  return nullptr;
}

// Walks one path part per level and, unlike the other lookups, accepts inactive objects. "A/B"
// finds root A, then its child B; a missing part or an empty path gives nullptr. Among equal names
// the first sibling is taken, with no backtracking.
SceneObject* Scene::findObject(std::string_view path) const {
  const std::vector<SceneObject*>* level = &roots_;
  SceneObject* found = nullptr;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    found = nullptr;
    for (SceneObject* o : *level) {
      if (!o->destroyed_ && o->name_.str() == part) {
        found = o;
        break;
      }
    }
    if (!found) return nullptr;
    level = &found->children_;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return found;
}

}  // namespace qv
