/*
 * Runs a prey animal from its class's row: each frame it passes its position to the shared flight
 * step, and crossing a water trigger switches animation flags. Start must come first, since it
 * finds the agent and player state and resolves the tag and parameter ids that the later callbacks
 * use.
 */
#include "creatures/grazing_animal.h"

#include <string>

#include "base/player_state.h"
#include "base/vocabulary.h"
#include "creatures/flee.h"
#include "platform/animation/animator_component.h"
#include "platform/core/scene.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/ui/widgets.h"

namespace qv {

void GrazingAnimal::describe(FieldTableBuilder<GrazingAnimal>& t) {
  const prey::GrazingRow& row = t.variant<prey::GrazingRow>();
  t.field("m_animator", &GrazingAnimal::m_animator, "own animation controller, found at start")
      .field("Player", &GrazingAnimal::Player, "playable animals, by character index")
      .field("_agent", &GrazingAnimal::_agent, "own navigation agent, found at start")
      .field("playercol", &GrazingAnimal::playercol, "the player's contacts, found at start")
      .field("HealthBar", &GrazingAnimal::HealthBar, "shown over the animal while it lives")
      .field(std::string(row.lifeBar), &GrazingAnimal::life,
             "the animal's life bar: fill 1 full, 0 dead");
}

void GrazingAnimal::onStart() {
  // Animation controllers load at their own creation, after gameplay's, so flags are resolved
  // and the starting pose set here.
  m_animator = object().getComponent<AnimatorComponent>();
  _agent = object().getComponent<NavMeshAgent>();
  playercol = scene().find<PlayerState>();
  waterTag_ = Name(tags::kWaterTrigger);
  AnimatorComponent* animator = m_animator.get();
  // The agent, player state and tag are already set by this point, so an animal without an
  // animator still flees.
  if (!animator) return;
  const prey::FlagPair& start = row().atStart;
  for (int i = 0; i < start.count; ++i)
    animator->setBool(start.flags[i].flag, start.flags[i].value);
  const prey::FlagPair& water = row().inWater;
  // Each id sits at the same index as its flag in the row, which setWaterGait relies on. The array
  // holds two, so the row's count must not exceed that.
  for (int i = 0; i < water.count; ++i) waterParams_[i] = animator->paramId(water.flags[i].flag);
}

void GrazingAnimal::onUpdate() {
  fleeStep(playercol.get(), row().frightFlag, Player, transform().position(), _agent.get());
}

void GrazingAnimal::onTriggerEnter(SceneObject& other) {
  if (other.compareTag(waterTag_)) setWaterGait(true);
}

void GrazingAnimal::onTriggerExit(SceneObject& other) {
  if (other.compareTag(waterTag_)) setWaterGait(false);
}

void GrazingAnimal::setWaterGait(bool entering) {
  AnimatorComponent* animator = m_animator.get();
  if (!animator) return;
  const prey::FlagPair& water = row().inWater;
  for (int i = 0; i < water.count; ++i) {
    // Entering writes the row's value and leaving writes its opposite, not whatever the flag held
    // before. A flag listed as false becomes false on entry and true on exit.
    animator->setBool(waterParams_[i], water.flags[i].value == entering);
  }
}

}  // namespace qv
