#include "player/register_small.h"

#include "platform/core/component_type.h"
#include "player/character_movers.h"
#include "player/small_behaviours.h"

namespace qv {

void registerSmallBehaviours() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry& r = componentRegistry();
  r.add<CapsuleCheck>("CapsuleCheck");
  r.add<CharacterMovement>("CharacterMovement");
  r.add<CharacterMovement1>("CharacterMovement1");
  // Three markers of one behaviour, told apart only by their scene values.
  r.add<GetCharacter>("GetCharacter");
  r.add<GetCharacter>("GetCharacter1");
  r.add<GetCharacter>("GetCharacter2");
  r.add<CarRotate>("CarRotate");
  r.add<Buildings>("Buildings");
}

}  // namespace qv
