#pragma once

#include <vector>

#include "platform/core/component_type.h"

namespace qv {

class Civilian;
class FightingAnimal;
class GameManager;
class GrazingAnimal;
class PlayerButton;

// The player's public state, on the object tagged "Player": the flags the level controller, the
// movement and the creatures read and write, and the level's creature objects by index.
class PlayerCollision final : public Component {
 public:
  bool isWaterTrigger = false;  // inside a water volume
  bool isRunFast = false;       // fright flags 0..5: creatures watching flag N flee while it holds
  bool isRunFast1 = false;
  bool isRunFast2 = false;
  bool isRunFast3 = false;
  bool isRunFast4 = false;
  bool isRunFast5 = false;
  bool isEatingAfter = false;
  bool isEating = false;  // allows the eat action; its value comes from the scene
  bool isDeath = false;   // the player has been killed
  bool isPause = false;   // the level is paused
  bool isPause1 = false;  // run zones 1..3 have been entered (never lowered)
  bool isPause2 = false;
  bool isPause3 = false;
  bool isAnimalAlert = false;  // inside alert zones 1..3
  bool isAnimalAlert1 = false;
  bool isAnimalAlert2 = false;
  bool enemyDeath = true;  // gates the water control; true from the start
  bool enemyEat = false;
  bool enemyEat1 = false;
  std::vector<Ref<SceneObject>> Animals;     // the prey animals of all ten levels, by index
  std::vector<Ref<SceneObject>> Characters;  // the civilians (and a few animals), by index
  std::vector<Ref<SceneObject>> EatAnimals;  // the eaten version of each of Animals
  Ref<GameManager> Game;
  // The creature registry: the first component of each class in the scene, filled at start;
  // empty when the scene holds none.
  Ref<GrazingAnimal> Gazelle;
  Ref<FightingAnimal> Cheetah;
  Ref<Civilian> Male;
  Ref<Civilian> Female;
  Ref<Civilian> Male1;
  Ref<Civilian> Female1;
  Ref<Civilian> Male2;
  Ref<Civilian> Female2;
  Ref<GrazingAnimal> Buffalo;
  Ref<FightingAnimal> Buffalo1;
  Ref<FightingAnimal> Bull;
  Ref<GrazingAnimal> Sheep;
  Ref<GrazingAnimal> Cow;
  Ref<GrazingAnimal> Pig;
  Ref<GrazingAnimal> Goat;
  Ref<GrazingAnimal> Pig1;
  Ref<GrazingAnimal> Goat1;
  Ref<GrazingAnimal> Cow1;
  Ref<PlayerButton> PlayButton;
  std::vector<Ref<SceneObject>> alertMarkers;  // one per run zone, hidden when it is entered
  std::vector<Ref<SceneObject>> runMarkers;
  bool hitprop = false;
  bool hithuman = false;          // raised for a second after some civilian kills
  bool alreadyHit = false;        // strike cool-down
  Ref<SceneObject> cameraRotate;  // the orbiting camera shown when a level is won

  static void describe(FieldTableBuilder<PlayerCollision>& t);
  void onStart() override;
  // Water, alert and run zones, by the zone's tag (player_zones.cpp).
  void onTriggerEnter(SceneObject& other) override;
  void onTriggerExit(SceneObject& other) override;
  // Strikes on the level's targets, by the creature's tag (player_strikes.cpp).
  void onControllerHit(SceneObject& other) override;

  // Fright flag k (0..5) by index, for tables that address creatures by number.
  bool& runFast(int k);

 private:
  // Fills the creature registry, in its table's order.
  void findCreatures();

  // Strikes and kills (player_strikes.cpp).
  void killAnimal(int row);
  void killCivilian(int row);
  void completeLevel();
  Sequence coolDown();
  Sequence targetSequence(int target);
  Sequence remainsTimer();
};

}  // namespace qv
