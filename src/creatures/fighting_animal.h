#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <vector>

#include "creatures/fighting_tables.h"
#include "platform/animation/animator.h"
#include "platform/core/component_type.h"
#include "platform/ui/minimap.h"

namespace qv {

class AnimatorComponent;
class LevelControl;
class Image;
class NavMeshAgent;
class PlayerState;
class Rigidbody;

// An animal that hunts the player: it waits at its start point, chases once the player comes
// within EnemyDistanceRun, and while attacking takes its damage off the player's life bar on each
// solid contact. The contact that empties the bar freezes the killer, raises the level's failure
// flags and, half a second later, retires the play HUD. All nineteen classes (BearCollision,
// HyenaCollision1, ...) are this one component; each registers with its row of
// fighting::kMembers, which holds what differs between them.
class FightingAnimal final : public Component {
 public:
  Ref<AnimatorComponent> m_animator;
  std::vector<Ref<SceneObject>> Player;   // the playable animals, by character index
  std::vector<Ref<SceneObject>> Player1;  // chase slots, by character index: filled while chasing
  Ref<NavMeshAgent> _agent;
  float EnemyDistanceRun = 24.0f;  // chase radius, world units
  float EnemyDistanceJump = 6.0f;
  float EnemyDistanceAttack = 4.0f;
  int32_t range1 = 0;  // world units; a player exactly on the chase radius closer than this
                       // empties the chase slot
  glm::vec3 startpos{0.0f};
  Ref<PlayerState> playercol;
  Ref<LevelControl> Game;
  // A hyena's two pack mates, first-declared first, under their field names ("Hyena1" and
  // "Hyena2" for HyenaCollision), found at scene start; empty for every other class.
  Ref<FightingAnimal> firstMate;
  Ref<FightingAnimal> secondMate;
  int32_t hitplayer = 0;  // attacking contacts; counted by the crocodiles only
  bool enemyDeath = false;
  bool playerDeath = false;  // this animal (or a pack mate) killed the player
  bool enemyIdle = false;
  bool enemyAttack = false;  // contacts hurt; written by distCheck only
  bool playerHit = false;    // backs away from the player while true
  bool alreadyHit = false;   // contact cool-down
  Ref<SceneObject> HealthBar;
  Ref<Image> life;  // the animal's own life bar, under the row's field name ("bearLife")
  Ref<SceneObject> cameraRotate;

  static void describe(FieldTableBuilder<FightingAnimal>& t);

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onCollisionEnter(SceneObject& other) override;

  // The zone decision, every 0.5 s.
  void distCheck();

  const fighting::Member& member() const { return type().variant<fighting::Member>(); }

 private:
  SceneObject* player() const;
  void setFlags(const fighting::Cell& cell);
  void hurtPlayer();
  // Stops this animal where it stands after the player's death.
  void freeze();
  void findPackMates();
  void killPlayer();
  void printHits();
  // Bound as "PlayerHit": ends a back-off after 0.5 s. No rule of play raises playerHit; a
  // scene or the console that does starts this to end it.
  void startBackOff();

  Sequence AlreadyHit();
  Sequence PlayerHit();

  // Whether a chase of the player is on, for the warnings the player sees (a pulsing marker, an
  // arrow at the screen's edge); play never reads it back.
  void showChase();

  Ref<Rigidbody> body_;
  Ref<MinimapMarker> marker_;
  Name playerTag_;
  std::array<ParamId, fighting::kFlags> params_{};
};

}  // namespace qv
