/*
 * Keeps an agent's settings and requests usable whether or not a crowd exists yet. Calls reach the
 * crowd through crowd(), which gives null until the agent is enlisted and holds a valid id;
 * without it a destination is stored, a warp moves the transform directly and the queries report
 * an agent at rest. Activation enlists the agent with the navigation service, and destruction
 * withdraws it so that the service's list holds no dangling pointer.
 */
#include "platform/scene_navigation/nav_mesh_agent.h"

#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/scene_navigation/scene_navigation.h"

namespace qv {

void NavMeshAgent::describe(FieldTableBuilder<NavMeshAgent>& t) {
  t.field("speed", &NavMeshAgent::speed, "top speed, units per second")
      .field("acceleration", &NavMeshAgent::acceleration,
             "units per second squared, speeding up and braking")
      .field("angularSpeed", &NavMeshAgent::angularSpeed, "turning rate, degrees per second")
      .field("stoppingDistance", &NavMeshAgent::stoppingDistance,
             "comes to rest this many units short of the destination")
      .field("radius", &NavMeshAgent::radius, "clearance from other agents, units")
      .field("height", &NavMeshAgent::height, "units");
}

NavMeshAgent::~NavMeshAgent() {
  if (navigation_) navigation_->withdraw(*this);
}

// An agent can be enlisted before it has joined a crowd, so a set navigation_ is not enough:
// without a valid id there is nothing to ask the crowd about.
NavCrowd* NavMeshAgent::crowd() const {
  return navigation_ && id_.valid() ? navigation_->crowd() : nullptr;
}

AgentParams NavMeshAgent::params() const {
  AgentParams p;
  p.radius = radius;
  p.height = height;
  p.speed = speed;
  p.acceleration = acceleration;
  p.stoppingDistance = stoppingDistance;
  p.angularSpeed_deg = angularSpeed;
  return p;
}

void NavMeshAgent::onActivated() {
  if (NavCrowd* c = crowd()) {
    c->setEnabled(id_, true);
    return;
  }
  if (!navigation_) {
    if (SceneNavigation* nav = services().navigation) nav->enlist(*this);
  }
}

void NavMeshAgent::onDeactivated() {
  if (!navigation_) return;
  // A destroyed object leaves the navigation at once. One that is only inactive stays enlisted and
  // keeps its id, so onActivated can switch the same agent back on.
  if (object().destroyed()) {
    navigation_->withdraw(*this);
    return;
  }
  if (NavCrowd* c = crowd()) c->setEnabled(id_, false);
}

bool NavMeshAgent::setDestination(const glm::vec3& point) {
  if (NavCrowd* c = crowd()) return c->setDestination(id_, point);
  // Kept until the agent joins a navmesh.
  hasPendingDestination_ = true;
  pendingDestination_ = point;
  return true;
}

glm::vec3 NavMeshAgent::destination() const {
  if (NavCrowd* c = crowd()) return c->destination(id_);
  return hasPendingDestination_ ? pendingDestination_ : transform().position();
}

void NavMeshAgent::setSpeed(float unitsPerSecond) {
  speed = unitsPerSecond;
  if (NavCrowd* c = crowd()) c->setSpeed(id_, unitsPerSecond);
}

void NavMeshAgent::stop() {
  // Without a crowd this is the whole effect: destination() falls back to the object's own
  // position.
  hasPendingDestination_ = false;
  if (NavCrowd* c = crowd()) c->stop(id_);
}

void NavMeshAgent::warp(const glm::vec3& position) {
  NavCrowd* c = crowd();
  if (!c) {
    transform().setPosition(position);
    return;
  }
  c->warp(id_, position);
  // The crowd may settle on another point than the one asked for, so the transform takes the
  // crowd's answer. placedAt_ is read back from the transform because a parent's rounding would
  // otherwise pass for a move made by code.
  transform().setPosition(c->position(id_));
  placedAt_ = transform().position();
}

glm::vec3 NavMeshAgent::velocity() const {
  NavCrowd* c = crowd();
  return c ? c->velocity(id_) : glm::vec3(0.0f);
}

float NavMeshAgent::remainingDistance() const {
  NavCrowd* c = crowd();
  return c ? c->remainingDistance(id_) : 0.0f;
}

bool NavMeshAgent::onNavMesh() const {
  return crowd() != nullptr;
}

}  // namespace qv
