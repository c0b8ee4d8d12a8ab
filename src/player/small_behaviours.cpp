/*
 * Scene components driven by engine callbacks: a contact sensor, a marker that stores a number at
 * start, a spinning prop and a per-level building look. The sensor looks up its references once at
 * scene start, then turns triggers and solid contacts into flags; a solid contact with a strike
 * target also switches navigation agents off. The building look is chosen once from a table
 * indexed by level number and copied to the renderer. Only the prop does work every frame.
 */
#include "player/small_behaviours.h"

#include <array>

#include "base/level_control.h"
#include "base/vocabulary.h"
#include "creatures/fighting_animal.h"
#include "platform/animation/animator_component.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/scene_view/view_components.h"
#include "platform/store/progress_store.h"
#include "player/player_button.h"

namespace qv {

void CapsuleCheck::describe(FieldTableBuilder<CapsuleCheck>& t) {
  t.field("m_animator", &CapsuleCheck::m_animator, "animator of the first child, found at start")
      .field("isWaterTrigger", &CapsuleCheck::isWaterTrigger, "inside water")
      .field("isRunFast", &CapsuleCheck::isRunFast, "has entered a run zone")
      .field("isEatingAfter", &CapsuleCheck::isEatingAfter)
      .field("isEating", &CapsuleCheck::isEating)
      .field("isDeath", &CapsuleCheck::isDeath, "has touched a strike target")
      .field("Animals", &CapsuleCheck::Animals, "the first four are stopped by a target contact")
      .field("Gazelle", &CapsuleCheck::Gazelle, "found by type at start")
      .field("Cheetah", &CapsuleCheck::Cheetah, "found by type at start")
      .field("Lion", &CapsuleCheck::Lion, "found by type at start")
      .field("Lioness", &CapsuleCheck::Lioness, "found by type at start")
      .field("Gorilla", &CapsuleCheck::Gorilla, "found by type at start")
      .field("Hyena", &CapsuleCheck::Hyena, "found by type at start")
      .field("Tiger", &CapsuleCheck::Tiger, "found by type at start")
      .field("PlayButton", &CapsuleCheck::PlayButton, "found by type at start")
      .field("markers1", &CapsuleCheck::markers1, "not used")
      .field("eatMarkers", &CapsuleCheck::eatMarkers, "not used")
      .field("hit1", &CapsuleCheck::hit1, "not used")
      .field("hitenemy", &CapsuleCheck::hitenemy, "not used")
      .field("hitplayer", &CapsuleCheck::hitplayer, "not used");
}

// The contact callbacks compare against these three names, so they must be set before the first
// contact arrives. Only entry 0 of the run and enemy tag lists is taken: touching a zone or target
// tagged with a later entry changes nothing here.
void CapsuleCheck::onCreate() {
  waterTag_ = Name(tags::kWaterTrigger);
  runFastTag_ = Name(tags::kAnimalRunFast[0]);
  enemyTag_ = Name(tags::kEnemy[0]);
}

namespace {

// Finds a creature by its registered type name, so the concrete classes need not be included. The
// result is empty when the name is not registered, the scene holds no such component, or the one
// found is not a FightingAnimal.
Ref<FightingAnimal> firstOf(const Scene& scene, std::string_view typeName) {
  const ComponentType* type = componentRegistry().find(typeName);
  if (!type) return {};
  return Ref<FightingAnimal>(dynamic_cast<FightingAnimal*>(scene.find(*type)));
}

}  // namespace

void CapsuleCheck::onStart() {
  if (SceneObject* first = object().child(0)) m_animator = first->getComponent<AnimatorComponent>();
  Gazelle = firstOf(scene(), "GazelleCollision");
  Cheetah = firstOf(scene(), "CheetahCollision");
  Lion = firstOf(scene(), "LionCollision");
  Lioness = firstOf(scene(), "LionessCollision");
  Gorilla = firstOf(scene(), "GorillaCollision");
  Hyena = firstOf(scene(), "HyenaCollision");
  Tiger = firstOf(scene(), "TigerCollision");
  PlayButton = scene().find<PlayerButton>();
}

void CapsuleCheck::onTriggerEnter(SceneObject& other) {
  if (other.compareTag(waterTag_)) isWaterTrigger = true;
  // Latched: leaving the zone does not clear it, only touching a strike target does.
  if (other.compareTag(runFastTag_)) isRunFast = true;
}

void CapsuleCheck::onTriggerExit(SceneObject& other) {
  if (other.compareTag(waterTag_)) isWaterTrigger = false;
}

void CapsuleCheck::onCollisionEnter(SceneObject& other) {
  touchedSolid(other);
}

void CapsuleCheck::onControllerHit(SceneObject& other) {
  touchedSolid(other);
}

// Every contact stops the agents again: one re-enabled since the last contact is caught too.
void CapsuleCheck::touchedSolid(const SceneObject& other) {
  if (!other.compareTag(enemyTag_)) return;
  isRunFast = false;
  // Bounded by the list as well as the constant: with two entries both are handled, with six the
  // last two keep their agents. Empty slots and animals without an agent are skipped.
  for (std::size_t i = 0; i < kStoppedAnimals && i < Animals.size(); ++i) {
    SceneObject* animal = Animals[i].get();
    if (!animal) continue;
    if (NavMeshAgent* agent = animal->getComponent<NavMeshAgent>()) agent->setEnabled(false);
  }
  // Nothing in this class lowers this again.
  isDeath = true;
}

void GetCharacter::describe(FieldTableBuilder<GetCharacter>& t) {
  t.field("getcharacter", &GetCharacter::getcharacter, "stored under \"Eating\" at scene start")
      .handler("Eating_Character", &GetCharacter::Eating_Character);
}

// Without a progress store the choice is dropped and the scene still starts.
void GetCharacter::onStart() {
  if (ProgressStore* store = services().store) store->setInt(keys::kEating, getcharacter);
}

void CarRotate::describe(FieldTableBuilder<CarRotate>& t) {
  t.field("speed", &CarRotate::speed, "degrees per second");
}

void CarRotate::onUpdate() {
  // Scaling by frame time keeps the spin independent of frame rate. For an upright prop at speed 5
  // and a 0.02 s frame, up (0, 1, 0) becomes (0, 0.1, 0) degrees, so fifty such frames turn it 5
  // degrees.
  Transform& tf = transform();
  // Euler angles in the object's own axes: local rotation after the current one.
  const glm::vec3 euler_deg = tf.up() * (time().deltaTime_s * speed);
  tf.setRotation(tf.rotation() * quatFromEulerDegrees(euler_deg));
}

namespace {

struct BuildingLook {
  bool texture;  // main texture set to SampleTexture
  bool unlit;    // shader switched to the unlit textured one
};

// Indexed by level number; the array's size is also the upper bound checked in Buildings::onStart,
// so a further level needs a row here to get a look.
constexpr std::array<BuildingLook, 10> kBuildingLooks = {{
    {false, false},  // 0
    {false, true},   // 1
    {false, false},  // 2
    {true, true},    // 3
    {false, false},  // 4
    {true, false},   // 5
    {false, false},  // 6
    {true, true},    // 7
    {false, true},   // 8
    {true, true},    // 9
}};

}  // namespace

void Buildings::describe(FieldTableBuilder<Buildings>& t) {
  t.field("SphereMaterial", &Buildings::SphereMaterial, "not used")
      .field("SampleTexture", &Buildings::SampleTexture,
             "texture some levels draw the building with")
      .field("game", &Buildings::game, "the level controller, found at start")
      .field("mainTexture", &Buildings::mainTexture, "texture the renderer draws")
      .field("unlit", &Buildings::unlit, "drawn with the unlit textured shader");
}

void Buildings::onStart() {
  game = scene().find<LevelControl>();
  const LevelControl* g = game.get();
  // With no level controller, or a level outside the table, the renderer is left untouched.
  if (!g || g->level_no < 0 || g->level_no >= static_cast<int32_t>(kBuildingLooks.size())) return;
  const BuildingLook& look = kBuildingLooks[static_cast<std::size_t>(g->level_no)];
  // A false entry keeps the value the field already had rather than clearing it. On level 1, for
  // example, mainTexture stays as it was and unlit becomes true, and both are then written to the
  // renderer.
  if (look.texture) mainTexture = SampleTexture;
  if (look.unlit) unlit = true;
  if (MeshRenderer* drawn = object().getComponent<MeshRenderer>()) {
    drawn->mainTexture = mainTexture;
    drawn->unlit = unlit;
  }
}

}  // namespace qv
