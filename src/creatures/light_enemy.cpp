#include "creatures/light_enemy.h"

#include "base/level_control.h"
#include "base/player_state.h"
#include "base/vocabulary.h"
#include "platform/core/scene.h"

namespace qv {

void LightEnemy::describe(FieldTableBuilder<LightEnemy>& t) {
  t.field("playercollision", &LightEnemy::playercollision, "the player's contacts, found at start")
      .field("alreadyHit", &LightEnemy::alreadyHit)
      .field("Game", &LightEnemy::Game, "the level controller, found at start");
}

void LightEnemy::onCreate() {
  terrain_ = Name(objects::kTerrain);
}

void LightEnemy::onStart() {
  playercollision = scene().find<PlayerState>();
  Game = scene().find<LevelControl>();
}

// The ground is recognised by its object name: terrain carries no tag of its own.
void LightEnemy::onCollisionEnter(SceneObject& other) {
  if (other.name() == terrain_) object().setTag(tags::kUntagged);
}

}  // namespace qv
