#include "player/player_collision.h"

#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>

#include "creatures/civilian.h"
#include "creatures/fighting_animal.h"
#include "creatures/grazing_animal.h"
#include "level/game_manager.h"
#include "platform/core/check.h"
#include "platform/core/scene.h"
#include "player/player_button.h"

namespace qv {
namespace {

using RegistrySlot =
    std::variant<Ref<GrazingAnimal> PlayerCollision::*, Ref<Civilian> PlayerCollision::*,
                 Ref<FightingAnimal> PlayerCollision::*>;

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

// A class that was never registered, or has no instance in the scene, leaves its slot empty.
template <class T>
void fill(const Scene& scene, std::string_view className, Ref<T>& slot) {
  const ComponentType* type = componentRegistry().find(className);
  QV_CHECK(!type || type->isA(typeid(T)), "a registry class is registered as its own type");
  slot = static_cast<T*>(type ? scene.find(*type) : nullptr);
}

}  // namespace

void PlayerCollision::describe(FieldTableBuilder<PlayerCollision>& t) {
  t.field("isWaterTrigger", &PlayerCollision::isWaterTrigger)
      .field("isRunFast", &PlayerCollision::isRunFast)
      .field("isRunFast1", &PlayerCollision::isRunFast1)
      .field("isRunFast2", &PlayerCollision::isRunFast2)
      .field("isRunFast3", &PlayerCollision::isRunFast3)
      .field("isRunFast4", &PlayerCollision::isRunFast4)
      .field("isRunFast5", &PlayerCollision::isRunFast5)
      .field("isEatingAfter", &PlayerCollision::isEatingAfter)
      .field("isEating", &PlayerCollision::isEating)
      .field("isDeath", &PlayerCollision::isDeath)
      .field("isPause", &PlayerCollision::isPause)
      .field("isPause1", &PlayerCollision::isPause1)
      .field("isPause2", &PlayerCollision::isPause2)
      .field("isPause3", &PlayerCollision::isPause3)
      .field("isAnimalAlert", &PlayerCollision::isAnimalAlert)
      .field("isAnimalAlert1", &PlayerCollision::isAnimalAlert1)
      .field("isAnimalAlert2", &PlayerCollision::isAnimalAlert2)
      .field("enemyDeath", &PlayerCollision::enemyDeath)
      .field("enemyEat", &PlayerCollision::enemyEat)
      .field("enemyEat1", &PlayerCollision::enemyEat1)
      .field("Animals", &PlayerCollision::Animals)
      .field("Characters", &PlayerCollision::Characters)
      .field("EatAnimals", &PlayerCollision::EatAnimals)
      .field("Game", &PlayerCollision::Game);
  for (const RegistryEntry& e : kRegistry) {
    std::visit([&](auto member) { t.field(std::string(e.field), member, "creature registry"); },
               e.slot);
  }
  t.field("PlayButton", &PlayerCollision::PlayButton)
      .field("alertMarkers", &PlayerCollision::alertMarkers)
      .field("runMarkers", &PlayerCollision::runMarkers)
      .field("hitprop", &PlayerCollision::hitprop)
      .field("hithuman", &PlayerCollision::hithuman)
      .field("alreadyHit", &PlayerCollision::alreadyHit)
      .field("cameraRotate", &PlayerCollision::cameraRotate);
}

void PlayerCollision::onStart() {
  enemyDeath = true;
  Game = scene().find<GameManager>();
  findCreatures();
  PlayButton = scene().find<PlayerButton>();
}

void PlayerCollision::findCreatures() {
  for (const RegistryEntry& e : kRegistry) {
    std::visit([&](auto member) { fill(scene(), e.className, this->*member); }, e.slot);
  }
}

bool& PlayerCollision::runFast(int k) {
  bool* flags[] = {&isRunFast, &isRunFast1, &isRunFast2, &isRunFast3, &isRunFast4, &isRunFast5};
  return *flags[k];
}

}  // namespace qv
