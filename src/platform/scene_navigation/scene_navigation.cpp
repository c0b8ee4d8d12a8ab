/*
 * Owns a scene's navmesh and crowd and keeps the enlisted agents in step with their objects.
 * buildFrom makes mesh and crowd and joins the waiting agents, update moves them, and releaseAll
 * lets everything go before the next scene. An agent's slot_ is its index in agents_, and its id_
 * belongs to the current crowd, so ids are reset whenever the crowd is dropped or replaced.
 */
#include "platform/scene_navigation/scene_navigation.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/scene_navigation/collider_geometry.h"
#include "platform/scene_navigation/nav_layers.h"
#include "platform/scene_navigation/nav_mesh_agent.h"

namespace qv {
namespace {

constexpr std::size_t kExpectedAgents = 256;

NavMeshCache makeCache(const std::filesystem::path& folder) {
  return folder.empty() ? NavMeshCache() : NavMeshCache(folder);
}

}  // namespace

SceneNavigation::SceneNavigation(std::filesystem::path cacheFolder, NavMeshSettings meshSettings,
                                 NavCrowdSettings crowdSettings)
    : cache_(makeCache(cacheFolder)), meshSettings_(meshSettings), crowdSettings_(crowdSettings) {
  agents_.reserve(kExpectedAgents);
}

SceneNavigation::~SceneNavigation() {
  releaseAll();
}

void SceneNavigation::releaseAll() {
  for (NavMeshAgent* a : agents_) {
    // Without a back pointer, an agent that outlives this object does not call withdraw from its
    // destructor.
    a->navigation_ = nullptr;
    a->id_ = {};
  }
  agents_.clear();
  crowd_.reset();
  mesh_.reset();
}

void SceneNavigation::sceneLoading(Scene&) {
  releaseAll();
}

void SceneNavigation::enlist(NavMeshAgent& agent) {
  agent.navigation_ = this;
  agent.slot_ = agents_.size();
  agents_.push_back(&agent);
  // With no crowd yet, the agent waits in the list until buildFrom joins it.
  if (crowd_) join(agent);
}

void SceneNavigation::withdraw(NavMeshAgent& agent) {
  if (crowd_) crowd_->removeAgent(agent.id_);
  // The last agent fills the gap and takes over the slot number: when slot 0 of three leaves, the
  // agent from slot 2 moves to 0. The agent must be enlisted, or its slot_ would point at another
  // one.
  agents_[agent.slot_] = agents_.back();
  agents_[agent.slot_]->slot_ = agent.slot_;
  agents_.pop_back();
  agent.navigation_ = nullptr;
  agent.id_ = {};
}

void SceneNavigation::join(NavMeshAgent& agent) {
  Transform& t = agent.transform();
  agent.id_ = crowd_->addAgent(t.position(), agent.params());
  if (!agent.id_.valid()) {
    if (!agent.joinFailed_) {
      logWarning("NAVIGATION",
                 agent.object().path() +
                     ": no navmesh near the agent (or the crowd is full); it stays put");
    }
    // Never cleared again, so an agent warns once even if later builds fail to place it too.
    agent.joinFailed_ = true;
    return;
  }
  crowd_->setHeading(agent.id_, t.forward());
  if (agent.hasPendingDestination_) {
    crowd_->setDestination(agent.id_, agent.pendingDestination_);
    agent.hasPendingDestination_ = false;
  }
  // An inactive agent joins as well, but disabled, so that onActivated only has to switch it on.
  crowd_->setEnabled(agent.id_, agent.isActiveAndEnabled());
  t.setPosition(crowd_->position(agent.id_));
  // Taken from the transform rather than the crowd, because update compares these values exactly
  // with what the transform returns.
  agent.placedAt_ = t.position();
  agent.facing_ = t.rotation();
}

bool SceneNavigation::buildFrom(const SceneObject& root, bool activeOnly) {
  NavMeshInput input;
  input.settings = meshSettings_;
  addColliderGeometry(root, activeOnly, input);
  if (input.walkableIndices.empty()) {
    logWarning("NAVIGATION", root.path() + ": no walkable colliders (layer " +
                                 std::to_string(kWalkableLayer) +
                                 ") below the NavMeshSurface; no navmesh");
    return false;
  }
  // Why a stored mesh was rebuilt is worth knowing: a cache that never holds is slow loads.
  const size_t warningsBefore = cache_.warnings().size();
  NavMeshBuildResult built = cache_.get(input);
  for (size_t i = warningsBefore; i < cache_.warnings().size(); ++i) {
    logWarning("NAVIGATION", cache_.warnings()[i]);
  }
  if (!built) {
    logWarning("NAVIGATION", root.path() + ": " + built.error);
    return false;
  }
  NavCrowdResult crowd = NavCrowd::create(built.mesh, crowdSettings_);
  if (!crowd) {
    logWarning("NAVIGATION", root.path() + ": " + crowd.error);
    return false;
  }
  // From here on nothing can fail the build; the returns above leave the previous mesh and crowd
  // in place.
  for (NavMeshAgent* a : agents_) a->id_ = {};
  mesh_ = std::move(built.mesh);
  crowd_ = std::move(crowd.crowd);
  for (NavMeshAgent* a : agents_) join(*a);
  return true;
}

void SceneNavigation::update(float dt_s) {
  if (!crowd_) return;
  // Moves and turns made by code go into the crowd before it steps; otherwise the second loop
  // would overwrite them with the crowd's own pose.
  for (NavMeshAgent* a : agents_) {
    if (!a->id_.valid() || !a->isActiveAndEnabled()) continue;
    const Transform& t = a->transform();
    if (t.position() != a->placedAt_) crowd_->warp(a->id_, t.position());
    if (t.rotation() != a->facing_) crowd_->setHeading(a->id_, t.forward());
  }
  crowd_->update(dt_s);
  for (NavMeshAgent* a : agents_) {
    if (!a->id_.valid() || !a->isActiveAndEnabled()) continue;
    Transform& t = a->transform();
    t.setPosition(crowd_->position(a->id_));
    a->placedAt_ = t.position();
    const glm::quat facing = lookRotation(crowd_->desiredHeading(a->id_));
    // Only a turn of the agent's own is written, so code that turns a standing agent keeps it.
    if (facing != a->facing_) t.setRotation(facing);
    // Read back even if nothing was written, so a rotation set by code becomes the new reference.
    a->facing_ = t.rotation();
  }
}

}  // namespace qv
