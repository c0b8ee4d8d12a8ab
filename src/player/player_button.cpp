/*
 * Publishes the held flags and control handlers by name, finds at start the components the eat
 * action works on, and defines what a level target's value means. The eat action in
 * player_eating.cpp depends on both halves: it returns early while Player or Game is empty, and it
 * marks and tests its targets through the methods here.
 */
#include "player/player_button.h"

#include <typeinfo>

#include "base/level_control.h"
#include "creatures/civilian.h"
#include "platform/core/check.h"
#include "platform/core/scene.h"
#include "player/player_collision.h"
#include "player/small_behaviours.h"

namespace qv {

void PlayerButton::describe(FieldTableBuilder<PlayerButton>& t) {
  t.field("isAttack", &PlayerButton::isAttack)
      .field("isSwimWalk", &PlayerButton::isSwimWalk)
      .field("isCreeping", &PlayerButton::isCreeping)
      .field("isWalk", &PlayerButton::isWalk)
      .field("isEating", &PlayerButton::isEating)
      .field("Players", &PlayerButton::Players)
      .field("Player", &PlayerButton::Player)
      .field("Game", &PlayerButton::Game)
      .field("Getcharacter", &PlayerButton::Getcharacter)
      .field("Male", &PlayerButton::Male)
      .family("eat", &PlayerButton::eat, "level target: done once moved from its initial value")
      .field("getcharacter", &PlayerButton::getcharacter)
      .handler("Start_Attack", &PlayerButton::Start_Attack)
      .handler("Stop_Attack", &PlayerButton::Stop_Attack)
      .handler("Start_SwimWalk", &PlayerButton::Start_SwimWalk)
      .handler("Stop_SwimWalk", &PlayerButton::Stop_SwimWalk)
      .handler("Start_Creeping", &PlayerButton::Start_Creeping)
      .handler("Stop_Creeping", &PlayerButton::Stop_Creeping)
      .handler("Start_Walk", &PlayerButton::Start_Walk)
      .handler("Stop_Walk", &PlayerButton::Stop_Walk)
      .handler("Start_Eating", &PlayerButton::Start_Eating)
      .handler("Stop_Eating", &PlayerButton::Stop_Eating)
      .handler("Eating", &PlayerButton::Eating);
}

void PlayerButton::onStart() {
  Player = scene().find<PlayerCollision>();
  Game = scene().find<LevelControl>();
  Getcharacter = scene().find<GetCharacter>();
  // Every civilian class is one component; the male is told apart by its registered class.
  const ComponentType* male = componentRegistry().find("Civilian_Male");
  // The isA test guards the static_cast: a name that is unregistered, or registered as another
  // type, leaves Male null.
  Male =
      male && male->isA(typeid(Civilian)) ? static_cast<Civilian*>(scene().find(*male)) : nullptr;
}

bool PlayerButton::targetAlive(int k) const {
  QV_CHECK(k >= 0 && k < kTargets, "a target number is 0 to 7");
  // Even targets start at 1 and odd ones at 0, so a bare 0 says nothing by itself: eat[1] == 0 is
  // alive, eat[0] == 0 is done.
  return eat[k] == kTargetInitial[k];
}

bool PlayerButton::targetDone(int k) const {
  QV_CHECK(k >= 0 && k < kTargets, "a target number is 0 to 7");
  // Not simply the negation of targetAlive: for a value other than 0 and 1 both return false.
  return eat[k] == targetDoneValue(k);
}

void PlayerButton::completeTarget(int k) {
  QV_CHECK(k >= 0 && k < kTargets, "a target number is 0 to 7");
  // Assigns the done value instead of flipping the flag, so completing a target twice leaves it
  // done.
  eat[k] = targetDoneValue(k);
}

}  // namespace qv
