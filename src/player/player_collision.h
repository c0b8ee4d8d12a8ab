#pragma once

#include <array>
#include <vector>

#include "base/level_control.h"
#include "base/player_state.h"
#include "platform/core/component_type.h"

namespace qv {

class AnimatorComponent;
class Civilian;
class FightingAnimal;
class GrazingAnimal;
class PlayerButton;

// The player's public state, on the object tagged "Player": the flags the level controller, the
// movement and the creatures read and write, and the level's creature objects by index. The
// creatures see only its PlayerState.
//
// The numbered families are arrays here; the field table names each element as scene files and
// the console know it: isRunFast[0] is "isRunFast", isRunFast[5] "isRunFast5", isPauseZone[0]
// "isPause1", isAnimalAlert[2] "isAnimalAlert2", enemyEat[1] "enemyEat1", eat[1] "eat1".
class PlayerCollision final : public PlayerState {
 public:
  static constexpr int kZones = 3;

  Ref<AnimatorComponent> m_animator;  // of the mesh (child 0), taken at start; not used further
  Ref<Component> m_animation;         // a legacy animation component; this engine has none
  bool isWaterTrigger = false;        // inside a water volume
  bool isEatingAfter = false;
  bool isEating = false;                   // allows the eat action; its value comes from the scene
  std::array<bool, kZones> isPauseZone{};  // run zones 1..3 have been entered (never lowered)
  std::array<bool, kZones> isAnimalAlert{};  // inside alert zones 1..3
  bool enemyDeath = true;                    // gates the water control; true from the start
  std::array<bool, 2> enemyEat{};            // gate the water control and the controls after eating
  std::vector<Ref<SceneObject>> Animals;     // the prey animals of all ten levels, by index
  std::vector<Ref<SceneObject>> Characters;  // the civilians (and a few animals), by index
  std::vector<Ref<SceneObject>> EatAnimals;  // the eaten version of each of Animals
  std::vector<Ref<SceneObject>> EatCharacters;  // kept for scenes that set them; nothing reads them
  std::vector<Ref<SceneObject>> EatCharacters1;
  Ref<LevelControl> Game;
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
  std::vector<Ref<SceneObject>> eatMarkers;  // kept for scenes that set them; nothing reads them
  int32_t hit1 = 0;                          // these four are kept for scenes that set them
  std::array<int32_t, 2> eat{};
  int32_t hitenemy = 0;
  int32_t hitplayer = 0;
  bool hitprop = false;   // read by the short-lived hazards; nothing raises it
  bool hithuman = false;  // raised for a second after some civilian kills
  bool hitcar = false;
  bool alreadyHit = false;  // strike cool-down
  float force = 300.0f;     // kept for scenes that set them; nothing reads them
  float speed = 10.0f;

  static void describe(FieldTableBuilder<PlayerCollision>& t);
  void onStart() override;
  // Water, alert and run zones, by the zone's tag (player_zones.cpp).
  void onTriggerEnter(SceneObject& other) override;
  void onTriggerExit(SceneObject& other) override;
  // Strikes on the level's targets, by the creature's tag (player_strikes.cpp).
  void onControllerHit(SceneObject& other) override;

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
