/*
 * Keeps scene objects and one physics world in step. Colliders and character controllers sit in
 * lists as raw, non-owning pointers, and each remembers its slot there so that it can leave
 * without a search. A step pushes object poses into the world, advances it, copies dynamic poses
 * back and only then runs contact handlers, which therefore see transforms that match the step.
 * Queries turn the world's UserIds back into objects and drop those already destroyed.
 */
#include "platform/scene_physics/scene_physics.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/scene_physics/character_controller.h"
#include "platform/scene_physics/collider.h"
#include "platform/scene_physics/object_ids.h"
#include "platform/scene_physics/rigidbody.h"

namespace qv {
namespace {

// The three expected counts are only starting capacities, which the vectors may outgrow.
// kOverlapCapacity is a hard limit, since that buffer keeps its size.
constexpr std::size_t kExpectedColliders = 512;
constexpr std::size_t kExpectedCharacters = 8;
constexpr std::size_t kExpectedEvents = 256;
constexpr std::size_t kOverlapCapacity = 256;

Callback callbackOf(ContactKind kind) {
  switch (kind) {
    case ContactKind::TriggerEnter:
      return Callback::TriggerEnter;
    case ContactKind::TriggerExit:
      return Callback::TriggerExit;
    case ContactKind::CollisionEnter:
      return Callback::CollisionEnter;
  }
  // Reached only by a value outside the three cases.
  return Callback::CollisionEnter;
}

}  // namespace

ScenePhysics::ScenePhysics() : world_(std::make_unique<PhysicsWorld>()) {
  movingColliders_.reserve(kExpectedColliders);
  staticColliders_.reserve(kExpectedColliders);
  characters_.reserve(kExpectedCharacters);
  events_.reserve(kExpectedEvents);
  // Sized rather than reserved, because the world writes into its elements through a span.
  overlapIds_.resize(kOverlapCapacity);
}

ScenePhysics::~ScenePhysics() {
  releaseAll();
}

// Detaches every enlisted component without removing bodies one by one, as both callers discard
// the whole world next. Clearing physics_ matters because the components can outlive this object
// or its world.
void ScenePhysics::releaseAll() {
  for (auto* list : {&movingColliders_, &staticColliders_}) {
    for (Collider* c : *list) {
      c->physics_ = nullptr;
      c->body_ = {};
    }
    list->clear();
  }
  for (CharacterController* c : characters_) {
    c->physics_ = nullptr;
    c->character_ = {};
  }
  characters_.clear();
  events_.clear();
}

void ScenePhysics::sceneLoading(Scene&) {
  // Read before the old world goes, so a gravity set earlier carries over to the next scene.
  const glm::vec3 gravity = world_->gravity();
  releaseAll();
  world_ = std::make_unique<PhysicsWorld>();
  world_->setGravity(gravity);
}

void ScenePhysics::enlist(Collider& c) {
  c.physics_ = this;
  auto& list = c.kind_ == BodyKind::Static ? staticColliders_ : movingColliders_;
  c.slot_ = list.size();
  list.push_back(&c);
}

// Constant-time removal that does not keep order: with four colliders, withdrawing slot 1 moves
// the one in slot 3 there and updates its slot_. When c is itself last, both assignments change
// nothing. kind_ must be the same as at enlisting, since it selects the list that slot_ indexes.
void ScenePhysics::withdraw(Collider& c) {
  auto& list = c.kind_ == BodyKind::Static ? staticColliders_ : movingColliders_;
  list[c.slot_] = list.back();
  list[c.slot_]->slot_ = c.slot_;
  list.pop_back();
  world_->removeBody(c.body_);
  c.physics_ = nullptr;
  c.body_ = {};
  c.bodyEnabled_ = false;
}

void ScenePhysics::enlist(CharacterController& c) {
  c.physics_ = this;
  c.slot_ = characters_.size();
  characters_.push_back(&c);
}

void ScenePhysics::withdraw(CharacterController& c) {
  characters_[c.slot_] = characters_.back();
  characters_[c.slot_]->slot_ = c.slot_;
  characters_.pop_back();
  world_->removeCharacter(c.character_);
  c.physics_ = nullptr;
  c.character_ = {};
  c.enabledInWorld_ = false;
}

// Kinematic bodies get a target on every step, moved or not. A dynamic body is placed only if its
// transform differs from the pose last written back, so untouched bodies are left to the
// simulation.
void ScenePhysics::syncBeforeStep(float dt_s) {
  for (Collider* c : movingColliders_) {
    if (!c->bodyEnabled_) continue;
    const Transform& t = c->transform();
    const glm::vec3 p = t.position();
    const glm::quat r = t.rotation();
    if (c->kind_ == BodyKind::Kinematic) {
      world_->setKinematicTarget(c->body_, p, r);
    } else if (p != c->syncedPosition_ || r != c->syncedRotation_) {
      world_->setPosition(c->body_, p);
      world_->setRotation(c->body_, r);
    }
  }
  const glm::vec3 g = world_->gravity();
  // By index: a controller hit handler may destroy objects, which withdraws their controllers.
  for (std::size_t i = 0; i < characters_.size(); ++i) {
    CharacterController* c = characters_[i];
    if (!c->enabledInWorld_) continue;
    // Comes before the driver's move, so that the move starts from where code last put the object.
    c->followTransform();
    Rigidbody* driver = c->driver_.get();
    if (driver && driver->isActiveAndEnabled()) driver->stepCharacter(*c, g, dt_s);
  }
}

void ScenePhysics::writeBackAfterStep() {
  for (Collider* c : movingColliders_) {
    if (!c->bodyEnabled_ || c->kind_ != BodyKind::Dynamic) continue;
    Transform& t = c->transform();
    t.setPosition(world_->position(c->body_));
    t.setRotation(world_->rotation(c->body_));
    // Taken from the transform rather than from the world, so the exact comparison before the next
    // step sees a difference only if something changed the transform since.
    c->syncedPosition_ = t.position();
    c->syncedRotation_ = t.rotation();
  }
}

void ScenePhysics::deliverContacts(Scene& scene) {
  const auto step = world_->contactEvents();
  events_.assign(step.begin(), step.end());
  for (const ContactEvent& e : events_) {
    SceneObject* a = objectOf(e.a);
    SceneObject* b = objectOf(e.b);
    // Two colliders of one object share a UserId, so a contact between them gives a == b and is
    // skipped.
    if (!a || !b || a == b || a->destroyed() || b->destroyed()) continue;
    const Callback cb = callbackOf(e.kind);
    scene.dispatchContact(cb, *a, *b);
    // The first side's handlers may have destroyed either object.
    if (a->destroyed() || b->destroyed()) continue;
    scene.dispatchContact(cb, *b, *a);
  }
}

void ScenePhysics::stepWorld(Scene& scene, float dt_s) {
  syncBeforeStep(dt_s);
  world_->step(dt_s);
  writeBackAfterStep();
  deliverContacts(scene);
}

std::optional<SceneRayHit> ScenePhysics::raycast(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask) const {
  const std::optional<RayHit> hit = world_->raycast(origin, direction, maxDistance, layerMask);
  if (!hit) return std::nullopt;
  SceneObject* o = objectOf(hit->userId);
  // A hit on a destroyed object counts as no hit; the ray is not cast again to look behind it.
  if (!o || o->destroyed()) return std::nullopt;
  return SceneRayHit{o, hit->point, hit->normal, hit->distance};
}

std::optional<SceneRayHit> ScenePhysics::sweepSphere(const glm::vec3& origin, float radius,
                                                     const glm::vec3& direction, float maxDistance,
                                                     const SweepFilter& filter) const {
  const std::optional<RayHit> hit =
      world_->sweepSphere(origin, radius, direction, maxDistance, filter);
  if (!hit) return std::nullopt;
  SceneObject* o = objectOf(hit->userId);
  if (!o || o->destroyed()) return std::nullopt;
  return SceneRayHit{o, hit->point, hit->normal, hit->distance};
}

std::size_t ScenePhysics::overlapSphere(const glm::vec3& centre, float radius,
                                        std::uint32_t layerMask, std::span<SceneObject*> out,
                                        bool includeTriggers) const {
  // An out of 1000 entries still receives at most 256, and one of 10 at most 10.
  const std::size_t room = std::min(out.size(), overlapIds_.size());
  const std::size_t found = world_->overlapSphere(
      centre, radius, layerMask, std::span<UserId>(overlapIds_.data(), room), includeTriggers);
  std::size_t written = 0;
  for (std::size_t i = 0; i < found; ++i) {
    SceneObject* o = objectOf(overlapIds_[i]);
    // Survivors are packed to the front: if 5 are found and 2 are destroyed, out[0] to out[2] are
    // filled and 3 is returned.
    if (o && !o->destroyed()) out[written++] = o;
  }
  return written;
}

}  // namespace qv
