/*
 * Runs a guard that patrols random points, chases a player it senses and halts to face one within
 * attack range. Each frame two sphere tests choose at most one of these behaviours. Sensing goes
 * by layer mask, while chasing and facing aim at the object found by name at creation.
 */
#include "creatures/patrol_guard.h"

#include <array>
#include <glm/geometric.hpp>

#include "base/vocabulary.h"
#include "platform/core/fnv1a.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/scene_physics/scene_physics.h"

namespace qv {

void AICheck::describe(FieldTableBuilder<AICheck>& t) {
  t.field("Player", &AICheck::Player, "the object named \"Player2\", found at creation")
      .field("_agent", &AICheck::_agent, "own navigation agent, found at creation")
      .field("whatIsGround", &AICheck::whatIsGround, "layer mask of ground for walk points")
      .field("whatIsPlayer", &AICheck::whatIsPlayer,
             "layer mask of the player for sight and attack")
      .field("walkPoint", &AICheck::walkPoint, "current patrol target")
      .field("walkPointSet", &AICheck::walkPointSet, "a patrol target is chosen")
      .field("walkPointRange", &AICheck::walkPointRange,
             "half-width of the square walk points are drawn in, world units")
      .field("timeBetweenAttacks", &AICheck::timeBetweenAttacks, "attack cool-down, seconds")
      .field("alreadyAttack", &AICheck::alreadyAttack, "the cool-down is running")
      .field("sightRange", &AICheck::sightRange, "sight radius, world units")
      .field("attackRange", &AICheck::attackRange, "attack radius, world units")
      .field("playerInsightRange", &AICheck::playerInsightRange, "this frame's sight test")
      .field("playerInAttackRange", &AICheck::playerInAttackRange, "this frame's attack test")
      .field("randomSeed", &AICheck::randomSeed, "mixed with the guard's path to seed walk points")
      .handler("ResetAttack", &AICheck::ResetAttack);
}

void AICheck::onCreate() {
  if (SceneObject* target = scene().findByName(objects::kPlayer2)) Player = target;
  _agent = object().getComponent<NavMeshAgent>();
  // The same path and seed repeat the same walk points, while guards at different paths normally
  // get different ones.
  random_.seed(fnv1a32(object().path()) ^ static_cast<uint32_t>(randomSeed));
  resetAttack_ = type().fields().handler("ResetAttack");
}

bool AICheck::playerWithin(float radius) const {
  const ScenePhysics* physics = services().physics;
  if (!physics) return false;
  // One slot is enough, because only whether anything overlaps matters, not what or how many.
  std::array<SceneObject*, 1> found{};
  return physics->overlapSphere(transform().position(), radius, static_cast<uint32_t>(whatIsPlayer),
                                found) > 0;
}

void AICheck::onUpdate() {
  // Both results are stored before any behaviour runs, so the three conditions below judge the
  // same moment.
  playerInsightRange = playerWithin(sightRange);
  playerInAttackRange = playerWithin(attackRange);
  // In the attack sphere but out of sight (attackRange above sightRange) the guard does nothing.
  if (!playerInsightRange && !playerInAttackRange) Patroling();
  if (playerInsightRange && !playerInAttackRange) ChasePlayer();
  if (playerInsightRange && playerInAttackRange) AttackPlayer();
}

void AICheck::Patroling() {
  // One candidate is tried per frame. If it fails, no destination is sent and the next patrolling
  // frame draws again.
  if (!walkPointSet) SearchWalkPoint();
  if (walkPointSet) {
    if (NavMeshAgent* agent = _agent.get()) agent->setDestination(walkPoint);
  }
  // Clearing the flag makes the next patrolling frame pick a new point.
  if (glm::distance(transform().position(), walkPoint) < kWalkPointReached) walkPointSet = false;
}

float AICheck::drawOffset() {
  // 24 bits of the draw: every value is exact in a float.
  const float unit = static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f);
  // Maps the draw from 0..1 to either side of zero: with a range of 10, a unit of 0.25 gives -5
  // and 0.5 gives 0.
  return (unit * 2.0f - 1.0f) * walkPointRange;
}

void AICheck::SearchWalkPoint() {
  // The order of the two draws decides which axis gets which number, so swapping them changes the
  // points a given seed produces.
  const float dz = drawOffset();
  const float dx = drawOffset();
  const glm::vec3 at = transform().position();
  walkPoint = glm::vec3(at.x + dx, at.y, at.z + dz);
  const ScenePhysics* physics = services().physics;
  // The point counts only if ground lies within the probe's length, measured against the guard's
  // own up direction.
  if (physics && physics->raycast(walkPoint, -transform().up(), kGroundProbe,
                                  static_cast<uint32_t>(whatIsGround)))
    walkPointSet = true;
}

// Leaves the patrol target alone, so a guard that loses the player resumes walking to the point it
// had chosen.
void AICheck::ChasePlayer() {
  const SceneObject* target = Player.get();
  NavMeshAgent* agent = _agent.get();
  if (target && agent) agent->setDestination(target->transform().position());
}

void AICheck::AttackPlayer() {
  // Sending the agent to where it already stands cancels the chase destination.
  if (NavMeshAgent* agent = _agent.get()) agent->setDestination(transform().position());
  if (const SceneObject* target = Player.get()) transform().lookAt(target->transform().position());
  if (!alreadyAttack) {
    // Raised before the timer starts, so later frames in range don't start another while the
    // cool-down runs.
    alreadyAttack = true;
    scene().scheduler().startTimer(*this, *resetAttack_, timeBetweenAttacks, 0.0f);
  }
}

}  // namespace qv
