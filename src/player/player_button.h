#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/component_type.h"
#include "player/eating_tables.h"

namespace qv {

class Civilian;
class LevelControl;
class GetCharacter;
class PlayerCollision;

// The player's on-screen action controls: one held flag per control, and the level's target
// flags, each moved once from its initial value to its done value.
class PlayerButton final : public Component {
 public:
  static constexpr int kTargets = 8;
  static constexpr std::array<int32_t, kTargets> kTargetInitial = {1, 0, 1, 0, 1, 0, 1, 0};
  static constexpr int32_t targetDoneValue(int k) { return 1 - kTargetInitial[k]; }

  bool isAttack = false;
  bool isSwimWalk = false;
  bool isCreeping = false;
  bool isWalk = false;
  bool isEating = false;  // raised by the eat control; releasing it does not lower it
  std::vector<Ref<SceneObject>> Players;
  Ref<PlayerCollision> Player;
  Ref<LevelControl> Game;
  Ref<GetCharacter> Getcharacter;  // the first GetCharacter of the scene
  Ref<Civilian> Male;              // the first Civilian_Male of the scene
  // The level target flags, "eat" to "eat7" in the field table: target k is done once eat[k]
  // has moved from its initial value to the other of 0 and 1.
  std::array<int32_t, kTargets> eat = kTargetInitial;
  int32_t getcharacter = 0;  // which prey of the level the eat control eats: 1, 2 or 3

  static void describe(FieldTableBuilder<PlayerButton>& t);
  void onStart() override;

  void Start_Attack() { isAttack = true; }
  void Stop_Attack() { isAttack = false; }
  void Start_SwimWalk() { isSwimWalk = true; }
  void Stop_SwimWalk() { isSwimWalk = false; }
  void Start_Creeping() { isCreeping = true; }
  void Stop_Creeping() { isCreeping = false; }
  void Start_Walk() { isWalk = true; }
  void Stop_Walk() { isWalk = false; }
  void Start_Eating() { isEating = true; }
  void Stop_Eating() { isEating = true; }
  // The eat action: swaps the level's prey for its eaten version and counts it towards the
  // level's targets (player_eating.cpp).
  void Eating();

  // Whether target k still holds its initial value, i.e. its creature is alive.
  bool targetAlive(int k) const;
  // Whether target k holds its done value: a strike or a meal completed it.
  bool targetDone(int k) const;
  // Moves target k to its done value.
  void completeTarget(int k);

 private:
  void swap(int prey, bool destroyLive);
  void levelSuccess();
  bool inWater() const;
  // The eat control goes; the attack, jump and land or water controls come back when the level
  // lets the player eat on.
  void restoreControls();

  // A second after a prey was eaten: counts it towards the target flags that `then` covers, then
  // wins the level or lowers the eat flag.
  Sequence eatingSequence(eating::Then then);
};

}  // namespace qv
