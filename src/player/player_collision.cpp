/*
 * Names the player's public state for scene files and the console, and at start fills the
 * references other code reaches through it. One table drives the creature registry in both jobs:
 * describe visits each entry's member pointer to register a field, and findCreatures visits the
 * same pointer to store the component found. A second list of names fixes the order in which those
 * fields are registered.
 */
#include "player/player_collision.h"

#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>

#include "base/level_control.h"
#include "creatures/civilian.h"
#include "creatures/fighting_animal.h"
#include "creatures/grazing_animal.h"
#include "platform/animation/animator_component.h"
#include "platform/core/check.h"
#include "platform/core/scene.h"
#include "player/player_button.h"

namespace qv {
namespace {

using RegistrySlot =
    std::variant<Ref<GrazingAnimal> PlayerCollision::*, Ref<Civilian> PlayerCollision::*,
                 Ref<FightingAnimal> PlayerCollision::*>;

// Ties a field name and a registered class name to the member that holds the reference. The slot
// is a variant because the members have three different component types, and each use recovers the
// exact type through std::visit.
struct RegistryEntry {
  std::string_view field;
  std::string_view className;
  RegistrySlot slot;
};

// Filled in this order at scene start, each from the first instance of its class.
constexpr RegistryEntry kRegistry[] = {
    {"Gazelle", "GazelleCollision", &PlayerCollision::Gazelle},
    {"Cheetah", "CheetahCollision", &PlayerCollision::Cheetah},
    {"Male", "Civilian_Male", &PlayerCollision::Male},
    {"Female", "Civilian_Female", &PlayerCollision::Female},
    {"Male1", "Civilian_Male1", &PlayerCollision::Male1},
    {"Female1", "Civilian_Female1", &PlayerCollision::Female1},
    {"Male2", "Civilian_Male2", &PlayerCollision::Male2},
    {"Female2", "Civilian_Female2", &PlayerCollision::Female2},
    {"Buffalo", "BuffaloCollision", &PlayerCollision::Buffalo},
    {"Buffalo1", "BuffaloCollision1", &PlayerCollision::Buffalo1},
    {"Bull", "BullCollision", &PlayerCollision::Bull},
    {"Sheep", "SheepCollision", &PlayerCollision::Sheep},
    {"Cow", "CowCollision", &PlayerCollision::Cow},
    {"Pig", "PigCollision", &PlayerCollision::Pig},
    {"Goat", "GoatCollision", &PlayerCollision::Goat},
    {"Pig1", "PigCollision1", &PlayerCollision::Pig1},
    {"Goat1", "GoatCollision1", &PlayerCollision::Goat1},
    {"Cow1", "CowCollision1", &PlayerCollision::Cow1},
};

// Differs from kRegistry in two places: Pig comes before Cow, and Goat1 before Pig1.
constexpr std::string_view kRegistryDeclared[] = {
    "Gazelle",  "Cheetah", "Male",  "Female", "Male1", "Female1", "Male2", "Female2", "Buffalo",
    "Buffalo1", "Bull",    "Sheep", "Pig",    "Cow",   "Goat",    "Goat1", "Pig1",    "Cow1"};
// A new creature needs an entry in both lists. Only the lengths are compared here; a name that
// matches no entry would register no field.
static_assert(std::size(kRegistryDeclared) == std::size(kRegistry));

// A class that was never registered, or has no instance in the scene, leaves its slot empty.
template <class T>
void fill(const Scene& scene, std::string_view className, Ref<T>& slot) {
  const ComponentType* type = componentRegistry().find(className);
  // The static_cast below relies on this check, since the scene search is made by run-time type
  // and knows nothing of T.
  QV_CHECK(!type || type->isA(typeid(T)), "a registry class is registered as its own type");
  // The slot is assigned in either case, so a reference it held before start is replaced, by null
  // when nothing is found.
  slot = static_cast<T*>(type ? scene.find(*type) : nullptr);
}

}  // namespace

void PlayerCollision::describe(FieldTableBuilder<PlayerCollision>& t) {
  using P = PlayerCollision;
  // Family elements take the family name plus a number, except element 0, which takes the bare
  // name. The final 1 on the isPauseZone family shifts its numbering, so its elements become
  // isPause1 to isPause3 and do not collide with the plain isPause flag.
  t.field("m_animator", &P::m_animator, "the mesh's animation controller, taken at start")
      .field("m_animation", &P::m_animation, "legacy animation component; not used")
      .field("isWaterTrigger", &P::isWaterTrigger, "inside a water volume")
      .family("isRunFast", &P::isRunFast, "fright flag: its creatures flee while it holds")
      .field("isEatingAfter", &P::isEatingAfter)
      .field("isEating", &P::isEating, "allows the eat action")
      .field("isDeath", &P::isDeath, "the player has been killed")
      .field("isPause", &P::isPause, "the level is paused")
      .family("isPause", &P::isPauseZone, "run zone entered at least once", 1)
      .family("isAnimalAlert", &P::isAnimalAlert, "inside the alert zone")
      .field("enemyDeath", &P::enemyDeath, "gates the water control")
      .family("enemyEat", &P::enemyEat, "gates the water control and the controls after eating")
      .field("Animals", &P::Animals)
      .field("Characters", &P::Characters)
      .field("EatAnimals", &P::EatAnimals, "eaten version of each of Animals")
      .field("EatCharacters", &P::EatCharacters)
      .field("EatCharacters1", &P::EatCharacters1)
      .field("Game", &P::Game);
  // Listed in the order the fields are declared, which is not the order they are filled in.
  for (std::string_view name : kRegistryDeclared) {
    for (const RegistryEntry& e : kRegistry) {
      // Searches the whole table for each name, 18 by 18 at most, and only when the fields are
      // described.
      if (e.field != name) continue;
      // The generic lambda receives the member pointer with its own type, so a single call
      // registers grazing animals, civilians and fighting animals alike.
      std::visit([&](auto member) { t.field(std::string(e.field), member, "creature registry"); },
                 e.slot);
    }
  }
  // These come after the registry because the class declares them after it.
  t.field("PlayButton", &P::PlayButton)
      .field("alertMarkers", &P::alertMarkers, "hidden when their run zone is entered")
      .field("runMarkers", &P::runMarkers, "hidden when their run zone is entered")
      .field("eatMarkers", &P::eatMarkers)
      .field("hit1", &P::hit1)
      .family("eat", &P::eat)
      .field("hitenemy", &P::hitenemy)
      .field("hitplayer", &P::hitplayer)
      .field("hitprop", &P::hitprop, "read by the hazards")
      .field("hithuman", &P::hithuman, "raised for a second after some civilian kills")
      .field("hitcar", &P::hitcar)
      .field("alreadyHit", &P::alreadyHit, "strike cool-down")
      .field("force", &P::force)
      .field("speed", &P::speed)
      .field("cameraRotate", &P::cameraRotate, "orbit camera shown when the level is won");
}

void PlayerCollision::onStart() {
  // Replaces whatever value the field held before start.
  enemyDeath = true;
  // The mesh must stay the first child of the player object; with no child, m_animator keeps its
  // earlier value.
  if (SceneObject* mesh = object().child(0)) m_animator = mesh->getComponent<AnimatorComponent>();
  Game = scene().find<LevelControl>();
  findCreatures();
  PlayButton = scene().find<PlayerButton>();
}

void PlayerCollision::findCreatures() {
  for (const RegistryEntry& e : kRegistry) {
    // The type of the member pointer picks the instance of fill, and with it the type the class is
    // checked against.
    std::visit([&](auto member) { fill(scene(), e.className, this->*member); }, e.slot);
  }
}

}  // namespace qv
