#pragma once

#include <vector>

#include "creatures/creature_tables.h"
#include "platform/core/component_type.h"
#include "platform/core/names.h"

namespace qv {

class AnimatorComponent;
class LevelControl;
class Image;
class NavMeshAgent;
class PlayerState;

// A townsperson of the city levels: it stands where the level placed it and, while the fright
// flag it watches on the player is raised, runs straight away from the player, as prey does. A
// civilian that reaches a "Church" volume has escaped: the level fails and, half a second later,
// the play HUD is retired. All six classes (Civilian_Male, Civilian_Female2, ...) are this one
// component; each registers with its row of prey::kCivilians.
class Civilian final : public Component {
 public:
  Ref<AnimatorComponent> m_animator;     // posed by the zones and by pause, not here
  std::vector<Ref<SceneObject>> Player;  // the playable animals, by character index
  Ref<NavMeshAgent> _agent;
  Ref<PlayerState> playercol;
  Ref<LevelControl> Game;
  Ref<SceneObject> HealthBar;  // hidden by the strike that kills the civilian
  Ref<Image> life;             // "maleLife" or "femaleLife"; drained by strikes
  Ref<SceneObject> remains;    // "Male_Eating" or "Female_Eating"; shown in its place at death

  static void describe(FieldTableBuilder<Civilian>& t);

  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(SceneObject& other) override;

  const prey::CivilianRow& row() const { return type().variant<prey::CivilianRow>(); }

 private:
  Name churchTag_;
};

}  // namespace qv
