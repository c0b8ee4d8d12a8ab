// The player's trigger zones: water swaps the action controls between their land and water
// images, alert zones rouse the level's prey and civilians, run zones send them fleeing. What a
// zone does to which creature on which level is data, in zone_tables.h.
#include "base/activation.h"
#include "base/level_control.h"
#include "base/play_hud.h"
#include "base/vocabulary.h"
#include "platform/animation/animator_component.h"
#include "platform/ui/widgets.h"
#include "player/player_collision.h"
#include "player/zone_tables.h"

namespace qv {
namespace {

// Interned once, so a contact compares ids only.
struct ZoneTags {
  Name water{tags::kIsWaterTrigger};
  std::array<Name, 3> alert{Name(tags::kAnimalAlert[0]), Name(tags::kAnimalAlert[1]),
                            Name(tags::kAnimalAlert[2])};
  std::array<Name, 3> run{Name(tags::kAnimalRunFast[0]), Name(tags::kAnimalRunFast[1]),
                          Name(tags::kAnimalRunFast[2])};
};
const ZoneTags kZoneTags;

// The zone number 0..2 whose tag the object carries, or -1.
int zoneOf(const SceneObject& zone, const std::array<Name, 3>& tagsByZone) {
  for (int z = 0; z < 3; ++z) {
    if (zone.compareTag(tagsByZone[z])) return z;
  }
  return -1;
}

// Without a level controller, or with a level number no table covers, zones set only their own
// flags.
int tableLevel(const LevelControl* game) {
  if (!game || game->level_no < 0 || game->level_no >= zones::kLevels) return -1;
  return game->level_no;
}

void applyFlags(const PlayerCollision& p, const zones::Targets& targets) {
  for (int i = 0; i < targets.count; ++i) {
    const zones::Target& t = targets.list[i];
    const auto& pool = t.pool == zones::Pool::Animals ? p.Animals : p.Characters;
    SceneObject* creature = at(pool, t.index).get();
    AnimatorComponent* animator = creature ? creature->getComponent<AnimatorComponent>() : nullptr;
    if (!animator) continue;
    for (int f = 0; f < t.flags->count; ++f)
      animator->setBool(t.flags->flags[f].name, t.flags->flags[f].value);
  }
}

// Control i takes image i of `images`; a control or image the scene lacks is left as it is.
void reimage(const LevelControl& game, const std::vector<std::string>& images, int i) {
  SceneObject* control = at(game.Player_Buttons, i).get();
  Image* image = control ? control->getComponent<Image>() : nullptr;
  if (image && i < static_cast<int>(images.size())) image->sprite = images[i];
}

}  // namespace

void PlayerCollision::onTriggerEnter(SceneObject& other) {
  LevelControl* game = Game.get();
  if (other.compareTag(kZoneTags.water)) {
    isWaterTrigger = true;
    // Outside play (instruction panel, pause) the controls are hidden and resume picks them.
    if (!game || !game->timecheck) return;
    reimage(*game, game->Player_ButtonsSprite, kAttackControl);
    reimage(*game, game->Player_ButtonsSprite, kLandControl);
    hide(at(game->Player_Buttons, kLandControl));
    if (enemyDeath || enemyEat[0]) {
      reimage(*game, game->Player_ButtonsSprite, kWaterControl);
      show(at(game->Player_Buttons, kWaterControl));
    }
    return;
  }
  const int level = tableLevel(game);
  if (const int zone = zoneOf(other, kZoneTags.alert); zone >= 0) {
    isAnimalAlert[zone] = true;
    if (level >= 0) applyFlags(*this, (*zones::kAlertZones[zone])[level].enter);
    return;
  }
  if (const int zone = zoneOf(other, kZoneTags.run); zone >= 0) {
    isPauseZone[zone] = true;
    if (level < 0) return;
    const zones::RunRow& row = (*zones::kRunZones[zone])[level];
    for (int k = 0; k < 6; ++k) {
      if (row.fright & (1u << k)) isRunFast[k] = true;
    }
    if (row.marker >= 0) {
      hide(at(alertMarkers, row.marker));
      hide(at(runMarkers, row.marker));
    }
    applyFlags(*this, row.running);
  }
}

void PlayerCollision::onTriggerExit(SceneObject& other) {
  LevelControl* game = Game.get();
  if (other.compareTag(kZoneTags.water)) {
    isWaterTrigger = false;
    if (!game || !game->timecheck || !enemyDeath) return;
    for (int i = 0; i < 3; ++i) reimage(*game, game->Player_ButtonsSprite1, i);
    show(at(game->Player_Buttons, kLandControl));
    hide(at(game->Player_Buttons, kWaterControl));
    return;
  }
  if (const int zone = zoneOf(other, kZoneTags.alert); zone >= 0) {
    isAnimalAlert[zone] = false;
    if (const int level = tableLevel(game); level >= 0) {
      applyFlags(*this, (*zones::kAlertZones[zone])[level].leave);
    }
  }
  // Leaving a run zone changes nothing: the creatures keep fleeing.
}

}  // namespace qv
