#include "platform/navigation/nav_crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/float_math.h"

namespace qv {
namespace {

constexpr int kQueryNodes = 512;
// A destination that moved less than this from the one already followed needs no new request.
constexpr float kTrackEpsilon = 0.01f;
// Up to this far from the last planned destination, the path's end is slid along the surface
// instead of planning anew, so chasing a moving target every frame stays cheap.
constexpr float kReplanDistance = 2.0f;
// Detour eases into the end of a path without ever quite arriving; this close counts as there.
constexpr float kArrivalTolerance = 0.05f;
// Below this speed the agent is standing and keeps its facing.
constexpr float kTurningSpeed = 0.05f;

// What a frame of a crowd costs is mostly local steering: neighbours, velocity sampling around
// them and shortcuts along the path. Each is spent where it shows.
//
// Neighbours are looked for this many radii around an agent.
constexpr float kNeighbourRadii = 8.0f;
// Avoidance samples finely this close to the end of the path, where a pack closes on its quarry
// and animals jostle in view; further out a coarse sampling steers as well.
constexpr float kFineAvoidanceWithin = 10.0f;
constexpr unsigned char kFineAvoidance = 0;
constexpr unsigned char kCoarseAvoidance = 1;
// The shortcut along the path (a raycast) is tried on one frame in this many, agents staggered.
constexpr unsigned kVisibilityEvery = 4;
// An agent that has stood at rest with nowhere to go (or at its destination) this long leaves
// the crowd's update until it is sent further than this beyond its stopping distance.
constexpr float kParkAfter_s = 0.5f;
constexpr float kWakeBeyond = 0.5f;
constexpr float kRestSpeed = 0.01f;

glm::vec3 toVec(const float* v) {
  return {v[0], v[1], v[2]};
}

float horizontalDistance(const float* a, const float* b) {
  const float dx = a[0] - b[0];
  const float dz = a[2] - b[2];
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

struct NavCrowd::Slot {
  std::uint32_t generation = 0;
  bool used = false;
  bool enabled = true;
  bool parked = false;  // enabled, but resting out of the crowd
  float restFor_s = 0.0f;
  int crowdIndex = -1;  // -1 while disabled or parked
  AgentParams params;
  glm::vec3 position{0.0f};  // authoritative only while out of the crowd
  glm::vec3 heading{0.0f, 0.0f, 1.0f};
  bool hasDestination = false;
  glm::vec3 destination{0.0f};
  std::uint32_t destinationRef = 0;
  glm::vec3 planned{0.0f};  // the destination Detour last planned a full path to
};

void NavCrowd::CrowdDeleter::operator()(dtCrowd* crowd) const {
  dtFreeCrowd(crowd);
}
void NavCrowd::QueryDeleter::operator()(dtNavMeshQuery* query) const {
  dtFreeNavMeshQuery(query);
}

NavCrowd::NavCrowd(std::shared_ptr<NavMesh> mesh, const NavCrowdSettings& settings)
    : mesh_(std::move(mesh)), settings_(settings) {}

NavCrowd::~NavCrowd() = default;

NavCrowdResult NavCrowd::create(std::shared_ptr<NavMesh> mesh, const NavCrowdSettings& settings) {
  if (!mesh) return {nullptr, "navcrowd: no navmesh"};
  if (settings.capacity < 1 || !(settings.maxAgentRadius > 0.0f)) {
    return {nullptr, "navcrowd: capacity must be at least 1 and maxAgentRadius above 0"};
  }
  std::unique_ptr<NavCrowd> crowd(new NavCrowd(std::move(mesh), settings));
  crowd->crowd_.reset(dtAllocCrowd());
  crowd->query_.reset(dtAllocNavMeshQuery());
  if (!crowd->crowd_ || !crowd->query_ ||
      !crowd->crowd_->init(settings.capacity, settings.maxAgentRadius,
                           &crowd->mesh_->detourMesh()) ||
      dtStatusFailed(crowd->query_->init(&crowd->mesh_->detourMesh(), kQueryNodes))) {
    return {nullptr, "navcrowd: Detour could not set up a crowd of " +
                         std::to_string(settings.capacity) + " agents"};
  }
  *crowd->crowd_->getEditableFilter(0) = crowd->mesh_->walkableFilter();

  // Medium quality sampling: a good balance for packs of animals in open ground.
  dtObstacleAvoidanceParams avoidance = *crowd->crowd_->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  // Detour lays its samples out with the C library's cosf and sinf of 2 pi / divs and half that:
  // for 5 divisions glibc and the web's libc give those four the same bits (they differ at 31),
  // so the desktop and the web build sample alike.
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 2;
  crowd->crowd_->setObstacleAvoidanceParams(kFineAvoidance, &avoidance);
  avoidance.adaptiveRings = 1;
  avoidance.adaptiveDepth = 1;
  crowd->crowd_->setObstacleAvoidanceParams(kCoarseAvoidance, &avoidance);

  crowd->slots_.resize(static_cast<std::size_t>(settings.capacity));
  crowd->freeSlots_.reserve(crowd->slots_.size());
  for (std::size_t i = crowd->slots_.size(); i-- > 0;) {
    crowd->freeSlots_.push_back(static_cast<std::uint32_t>(i));
  }
  return {std::move(crowd), {}};
}

NavCrowd::Slot* NavCrowd::find(AgentId id) {
  if (id.index >= slots_.size()) return nullptr;
  Slot& slot = slots_[id.index];
  return slot.used && slot.generation == id.generation ? &slot : nullptr;
}

const NavCrowd::Slot* NavCrowd::find(AgentId id) const {
  return const_cast<NavCrowd*>(this)->find(id);
}

bool NavCrowd::snapDestination(const glm::vec3& point, glm::vec3& snapped, std::uint32_t& ref) {
  // A pack chasing one quarry asks for the same point once per member each frame.
  if (lastSnap_.valid && lastSnap_.point == point) {
    snapped = lastSnap_.snapped;
    ref = lastSnap_.ref;
    return true;
  }
  if (!snap(point, settings_.destinationSearchExtents, snapped, ref)) return false;
  lastSnap_ = {true, point, snapped, ref};
  return true;
}

bool NavCrowd::snap(const glm::vec3& point, const glm::vec3& extents, glm::vec3& snapped,
                    std::uint32_t& ref) const {
  const float centre[3] = {point.x, point.y, point.z};
  const float half[3] = {extents.x, extents.y, extents.z};
  float nearest[3];
  dtPolyRef found = 0;
  if (dtStatusFailed(
          query_->findNearestPoly(centre, half, &mesh_->walkableFilter(), &found, nearest)) ||
      found == 0) {
    return false;
  }
  snapped = toVec(nearest);
  ref = found;
  return true;
}

bool NavCrowd::enterCrowd(Slot& slot) {
  dtCrowdAgentParams p{};
  p.radius = slot.params.radius;
  p.height = slot.params.height;
  p.maxAcceleration = slot.params.acceleration;
  p.maxSpeed = slot.params.speed;
  p.collisionQueryRange = slot.params.radius * kNeighbourRadii;
  p.pathOptimizationRange = slot.params.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                  DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  const float at[3] = {slot.position.x, slot.position.y, slot.position.z};
  slot.crowdIndex = crowd_->addAgent(at, &p);
  if (slot.crowdIndex < 0) return false;
  slot.parked = false;
  slot.restFor_s = 0.0f;
  if (slot.hasDestination) requestPath(slot);
  return true;
}

void NavCrowd::leaveCrowd(Slot& slot) {
  if (slot.crowdIndex < 0) return;
  slot.position = toVec(crowd_->getAgent(slot.crowdIndex)->npos);
  crowd_->removeAgent(slot.crowdIndex);
  slot.crowdIndex = -1;
}

AgentId NavCrowd::addAgent(const glm::vec3& position, const AgentParams& params) {
  if (freeSlots_.empty() || !(params.radius >= 0.0f) || params.radius > settings_.maxAgentRadius ||
      !(params.height > 0.0f)) {
    return {};
  }
  glm::vec3 snapped;
  std::uint32_t ref = 0;
  if (!snap(position, settings_.placementSearchExtents, snapped, ref)) return {};

  const std::uint32_t index = freeSlots_.back();
  Slot& slot = slots_[index];
  const std::uint32_t generation = slot.generation;
  slot = Slot{};
  slot.generation = generation;
  slot.params = params;
  slot.position = snapped;
  if (!enterCrowd(slot)) return {};
  slot.used = true;
  freeSlots_.pop_back();
  ++count_;
  return {index, generation};
}

void NavCrowd::removeAgent(AgentId id) {
  Slot* slot = find(id);
  if (!slot) return;
  leaveCrowd(*slot);
  slot->used = false;
  ++slot->generation;
  freeSlots_.push_back(id.index);
  --count_;
}

bool NavCrowd::contains(AgentId id) const {
  return find(id) != nullptr;
}

void NavCrowd::requestPath(Slot& slot) {
  const float target[3] = {slot.destination.x, slot.destination.y, slot.destination.z};
  crowd_->requestMoveTarget(slot.crowdIndex, slot.destinationRef, target);
  slot.planned = slot.destination;
}

void NavCrowd::followDestination(Slot& slot) {
  dtCrowdAgent* agent = crowd_->getEditableAgent(slot.crowdIndex);
  const float target[3] = {slot.destination.x, slot.destination.y, slot.destination.z};
  if (agent->targetState == DT_CROWDAGENT_TARGET_NONE ||
      agent->targetState == DT_CROWDAGENT_TARGET_FAILED) {
    requestPath(slot);
    return;
  }
  if (dtVdist(agent->targetPos, target) <= kTrackEpsilon) return;
  if (glm::distance(slot.planned, slot.destination) > kReplanDistance) {
    requestPath(slot);
    return;
  }
  // A path still being searched, or one that cannot reach its end, is left alone: asking again
  // would restart the search every frame. update() slides the end once the path is complete.
  if (agent->targetState != DT_CROWDAGENT_TARGET_VALID || agent->partial) return;
  if (agent->corridor.moveTargetPosition(target, query_.get(), &mesh_->walkableFilter()) &&
      dtVdist(agent->corridor.getTarget(), target) <= kTrackEpsilon) {
    dtVcopy(agent->targetPos, agent->corridor.getTarget());
    agent->targetRef = agent->corridor.getLastPoly();
    return;
  }
  requestPath(slot);
}

bool NavCrowd::setDestination(AgentId id, const glm::vec3& point) {
  Slot* slot = find(id);
  if (!slot) return false;
  glm::vec3 snapped;
  std::uint32_t ref = 0;
  if (!snapDestination(point, snapped, ref)) return false;
  slot->destination = snapped;
  slot->destinationRef = ref;
  slot->hasDestination = true;
  if (slot->parked &&
      glm::distance(snapped, slot->position) > slot->params.stoppingDistance + kWakeBeyond) {
    enterCrowd(*slot);
    return true;
  }
  if (slot->crowdIndex >= 0) followDestination(*slot);
  return true;
}

glm::vec3 NavCrowd::destination(AgentId id) const {
  const Slot* slot = find(id);
  if (!slot) return glm::vec3(0.0f);
  return slot->hasDestination ? slot->destination : position(id);
}

bool NavCrowd::hasDestination(AgentId id) const {
  const Slot* slot = find(id);
  return slot && slot->hasDestination;
}

void NavCrowd::stop(AgentId id) {
  Slot* slot = find(id);
  if (!slot) return;
  slot->hasDestination = false;
  if (slot->crowdIndex >= 0) crowd_->resetMoveTarget(slot->crowdIndex);
}

void NavCrowd::setSpeed(AgentId id, float speed) {
  if (Slot* slot = find(id)) slot->params.speed = std::max(0.0f, speed);
}

float NavCrowd::speed(AgentId id) const {
  const Slot* slot = find(id);
  return slot ? slot->params.speed : 0.0f;
}

void NavCrowd::setStoppingDistance(AgentId id, float distance) {
  if (Slot* slot = find(id)) slot->params.stoppingDistance = std::max(0.0f, distance);
}

float NavCrowd::stoppingDistance(AgentId id) const {
  const Slot* slot = find(id);
  return slot ? slot->params.stoppingDistance : 0.0f;
}

void NavCrowd::setEnabled(AgentId id, bool enabled) {
  Slot* slot = find(id);
  if (!slot || slot->enabled == enabled) return;
  slot->enabled = enabled;
  slot->parked = false;
  if (enabled) {
    enterCrowd(*slot);
  } else {
    leaveCrowd(*slot);
  }
}

bool NavCrowd::enabled(AgentId id) const {
  const Slot* slot = find(id);
  return slot && slot->enabled;
}

bool NavCrowd::warp(AgentId id, const glm::vec3& position) {
  Slot* slot = find(id);
  if (!slot) return false;
  glm::vec3 snapped;
  std::uint32_t ref = 0;
  if (!snap(position, settings_.placementSearchExtents, snapped, ref)) return false;
  const bool inCrowd = slot->crowdIndex >= 0;
  leaveCrowd(*slot);
  slot->position = snapped;
  if (inCrowd) enterCrowd(*slot);
  return true;
}

float NavCrowd::remaining(const Slot& slot) const {
  if (!slot.hasDestination) return 0.0f;
  const float target[3] = {slot.destination.x, slot.destination.y, slot.destination.z};
  if (slot.crowdIndex < 0) {
    const float at[3] = {slot.position.x, slot.position.y, slot.position.z};
    return dtVdist(at, target);
  }
  const dtCrowdAgent* agent = crowd_->getAgent(slot.crowdIndex);
  if (agent->targetState != DT_CROWDAGENT_TARGET_VALID || agent->ncorners == 0) {
    return dtVdist(agent->npos, target);
  }
  float distance = horizontalDistance(agent->npos, agent->cornerVerts);
  for (int i = 1; i < agent->ncorners; ++i) {
    distance += horizontalDistance(&agent->cornerVerts[3 * (i - 1)], &agent->cornerVerts[3 * i]);
  }
  const float* last = &agent->cornerVerts[3 * (agent->ncorners - 1)];
  if (!(agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END)) {
    distance += horizontalDistance(last, target);
  }
  return distance;
}

void NavCrowd::steerParams(Slot& slot) {
  dtCrowdAgent* agent = crowd_->getEditableAgent(slot.crowdIndex);
  float speed = slot.params.speed;
  float ahead = 0.0f;
  if (slot.hasDestination) {
    // Slow down early enough to come to rest at the stopping distance rather than overshoot.
    ahead = remaining(slot) - slot.params.stoppingDistance;
    speed = ahead <= kArrivalTolerance
                ? 0.0f
                : std::min(speed, std::sqrt(2.0f * slot.params.acceleration * ahead));
  }
  agent->params.maxSpeed = speed;
  agent->params.maxAcceleration = slot.params.acceleration;

  unsigned char flags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_TOPO;
  // An agent braked to rest has no way to choose; one on its way samples by how near its end is.
  if (speed > 0.0f) flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  if ((frame_ + static_cast<unsigned>(slot.crowdIndex)) % kVisibilityEvery == 0)
    flags |= DT_CROWD_OPTIMIZE_VIS;
  agent->params.updateFlags = flags;
  agent->params.obstacleAvoidanceType =
      ahead < kFineAvoidanceWithin ? kFineAvoidance : kCoarseAvoidance;
}

void NavCrowd::parkIfResting(Slot& slot, float dt_s) {
  const dtCrowdAgent* agent = crowd_->getAgent(slot.crowdIndex);
  const float* v = agent->vel;
  const bool arrived =
      !slot.hasDestination || remaining(slot) <= slot.params.stoppingDistance + kArrivalTolerance;
  if (!arrived || v[0] * v[0] + v[2] * v[2] > kRestSpeed * kRestSpeed) {
    slot.restFor_s = 0.0f;
    return;
  }
  slot.restFor_s += dt_s;
  if (slot.restFor_s < kParkAfter_s) return;
  leaveCrowd(slot);
  slot.parked = true;
}

void NavCrowd::turn(Slot& slot, float dt_s) {
  const float* v = crowd_->getAgent(slot.crowdIndex)->vel;
  const float moving = std::sqrt(v[0] * v[0] + v[2] * v[2]);
  if (moving < kTurningSpeed) return;
  const float current = fmath::atan2(slot.heading.x, slot.heading.z);
  float delta = fmath::atan2(v[0], v[2]) - current;
  if (delta > glm::pi<float>()) delta -= glm::two_pi<float>();
  if (delta < -glm::pi<float>()) delta += glm::two_pi<float>();
  const float limit = glm::radians(slot.params.angularSpeed_deg) * dt_s;
  const float angle = current + std::clamp(delta, -limit, limit);
  slot.heading = glm::vec3(fmath::sin(angle), 0.0f, fmath::cos(angle));
}

void NavCrowd::update(float dt_s) {
  if (!(dt_s > 0.0f)) return;
  ++frame_;
  for (Slot& slot : slots_) {
    if (!slot.used || slot.crowdIndex < 0) continue;
    if (slot.hasDestination) followDestination(slot);
    steerParams(slot);
  }
  crowd_->update(dt_s, nullptr);
  for (Slot& slot : slots_) {
    if (!slot.used || slot.crowdIndex < 0) continue;
    turn(slot, dt_s);
    parkIfResting(slot, dt_s);
  }
}

glm::vec3 NavCrowd::position(AgentId id) const {
  const Slot* slot = find(id);
  if (!slot) return glm::vec3(0.0f);
  if (slot->crowdIndex < 0) return slot->position;
  return toVec(crowd_->getAgent(slot->crowdIndex)->npos);
}

glm::vec3 NavCrowd::velocity(AgentId id) const {
  const Slot* slot = find(id);
  if (!slot || slot->crowdIndex < 0) return glm::vec3(0.0f);
  return toVec(crowd_->getAgent(slot->crowdIndex)->vel);
}

glm::vec3 NavCrowd::desiredHeading(AgentId id) const {
  const Slot* slot = find(id);
  return slot ? slot->heading : glm::vec3(0.0f, 0.0f, 1.0f);
}

void NavCrowd::setHeading(AgentId id, const glm::vec3& facing) {
  Slot* slot = find(id);
  const float length = fmath::hypot(facing.x, facing.z);
  if (slot && length > 0.0f) slot->heading = glm::vec3(facing.x / length, 0.0f, facing.z / length);
}

float NavCrowd::remainingDistance(AgentId id) const {
  const Slot* slot = find(id);
  return slot ? remaining(*slot) : 0.0f;
}

}  // namespace qv
