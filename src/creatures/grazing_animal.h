#pragma once

#include <array>
#include <vector>

#include "creatures/creature_tables.h"
#include "platform/animation/animator.h"
#include "platform/core/component_type.h"
#include "platform/core/names.h"

namespace qv {

class AnimatorComponent;
class Image;
class NavMeshAgent;
class PlayerState;

// A prey animal: it grazes (or drinks) where the level placed it and, while the fright flag it
// watches on the player is raised, runs straight away from the player. It never attacks. All
// thirteen classes (GoatCollision, CowCollision1, ...) are this one component; each registers with
// its row of prey::kGrazingAnimals, which says which flag it watches, its life bar's field name,
// its starting pose and how it takes to water.
class GrazingAnimal final : public Component {
 public:
  Ref<AnimatorComponent> m_animator;
  std::vector<Ref<SceneObject>> Player;  // the playable animals, by character index
  Ref<NavMeshAgent> _agent;
  Ref<PlayerState> playercol;
  Ref<SceneObject> HealthBar;  // hidden by the strike that kills the animal
  Ref<Image> life;             // under the row's field name ("goatLife"); drained by strikes

  static void describe(FieldTableBuilder<GrazingAnimal>& t);

  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(SceneObject& other) override;
  void onTriggerExit(SceneObject& other) override;

  const prey::GrazingRow& row() const { return type().variant<prey::GrazingRow>(); }

 private:
  void setWaterGait(bool entering);

  Name waterTag_;
  std::array<ParamId, 2> waterParams_{};
};

}  // namespace qv
