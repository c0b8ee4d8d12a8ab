#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component_type.h"
#include "platform/core/names.h"

namespace qv {

class AnimatorComponent;
class FightingAnimal;
class LevelControl;
class PlayerButton;

// A contact sensor: remembers water and run-zone contacts, and on touching the level's first
// strike target stops the first four of its `Animals` where they stand.
class CapsuleCheck final : public Component {
 public:
  Ref<AnimatorComponent> m_animator;  // of the first child; kept for scenes, nothing drives it
  bool isWaterTrigger = false;
  bool isRunFast = false;
  bool isEatingAfter = false;
  bool isEating = false;
  bool isDeath = false;
  std::vector<Ref<SceneObject>> Animals;
  Ref<FightingAnimal> Gazelle;
  Ref<FightingAnimal> Cheetah;
  Ref<FightingAnimal> Lion;
  Ref<FightingAnimal> Lioness;
  Ref<FightingAnimal> Gorilla;
  Ref<FightingAnimal> Hyena;
  Ref<FightingAnimal> Tiger;
  Ref<PlayerButton> PlayButton;
  std::vector<Ref<SceneObject>> markers1;
  std::vector<Ref<SceneObject>> eatMarkers;
  int32_t hit1 = 0;
  int32_t hitenemy = 0;
  int32_t hitplayer = 0;

  // How many of `Animals`, from the first, an Enemy contact stops.
  static constexpr std::size_t kStoppedAnimals = 4;

  static void describe(FieldTableBuilder<CapsuleCheck>& t);
  void onCreate() override;
  void onStart() override;
  void onTriggerEnter(SceneObject& other) override;
  void onTriggerExit(SceneObject& other) override;
  void onCollisionEnter(SceneObject& other) override;
  void onControllerHit(SceneObject& other) override;

 private:
  void touchedSolid(const SceneObject& other);

  Name waterTag_;
  Name runFastTag_;
  Name enemyTag_;
};

// GetCharacter, GetCharacter1 and GetCharacter2: each stores its eating choice under "Eating"
// when the scene starts; the last to start wins.
class GetCharacter final : public Component {
 public:
  int32_t getcharacter = 0;

  static void describe(FieldTableBuilder<GetCharacter>& t);
  void onStart() override;
  void Eating_Character() {}
};

// A prop that spins about its own up axis.
class CarRotate final : public Component {
 public:
  float speed = 5.0f;  // degrees per second

  static void describe(FieldTableBuilder<CarRotate>& t);
  void onUpdate() override;
};

// The per-level look of a building's material: `mainTexture` is the texture drawn, `unlit` picks
// the unlit shader over the lit one. Chosen at start and written onto the object's MeshRenderer,
// which the renderer reads; the fields here keep the choice for scenes and the console.
class Buildings final : public Component {
 public:
  std::string SphereMaterial;  // kept for scenes, not used
  std::string SampleTexture;
  Ref<LevelControl> game;
  std::string mainTexture;
  bool unlit = false;

  static void describe(FieldTableBuilder<Buildings>& t);
  void onStart() override;
};

}  // namespace qv
