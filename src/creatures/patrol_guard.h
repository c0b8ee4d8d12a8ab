#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <random>

#include "platform/core/component_type.h"

namespace qv {

class NavMeshAgent;

// A patrol guard: wanders between random ground points, chases "Player2" once it is in sight and
// stops to face it within attack range, with a cool-down between attacks. It deals no damage.
// Each frame it is in exactly one mode, decided afresh from two sphere tests.
class AICheck final : public Component {
 public:
  Ref<SceneObject> Player;  // the object named "Player2", found at creation
  Ref<NavMeshAgent> _agent;
  int32_t whatIsGround = 0;  // layer mask, bit n = layer n
  int32_t whatIsPlayer = 0;  // layer mask, bit n = layer n
  glm::vec3 walkPoint{0.0f};
  bool walkPointSet = false;
  float walkPointRange = 0.0f;      // half-width of the square walk points are drawn in, units
  float timeBetweenAttacks = 0.0f;  // seconds
  bool alreadyAttack = false;
  float sightRange = 0.0f;   // units
  float attackRange = 0.0f;  // units
  bool playerInsightRange = false;
  bool playerInAttackRange = false;
  // Mixed with the guard's path into the seed of its walk points, so guards of one scene wander
  // differently and every run of a scene wanders alike.
  int32_t randomSeed = 0;

  // Closer than this to the walk point, the next patrol step draws a new one.
  static constexpr float kWalkPointReached = 1.0f;
  // How far below a drawn point the ground may lie.
  static constexpr float kGroundProbe = 2.0f;

  static void describe(FieldTableBuilder<AICheck>& t);
  void onCreate() override;
  void onUpdate() override;

  void Patroling();
  void SearchWalkPoint();
  void ChasePlayer();
  void AttackPlayer();
  void ResetAttack() { alreadyAttack = false; }

 private:
  bool playerWithin(float radius) const;
  // Uniform in [-walkPointRange, walkPointRange], from a generator whose output sequence is fixed
  // by the standard, so the draw is the same on every platform.
  float drawOffset();

  std::mt19937 random_;
  const HandlerAccess* resetAttack_ = nullptr;  // the cool-down's end, resolved at creation
};

}  // namespace qv
