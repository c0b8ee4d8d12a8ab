#include "platform/core/scene.h"
#include "player/player_collision.h"

#include "level/game_manager.h"
#include "player/player_button.h"

namespace qv {

void PlayerCollision::describe(FieldTableBuilder<PlayerCollision>& t) {
  t.field("isWaterTrigger", &PlayerCollision::isWaterTrigger)
      .field("isRunFast", &PlayerCollision::isRunFast)
      .field("isRunFast1", &PlayerCollision::isRunFast1)
      .field("isRunFast2", &PlayerCollision::isRunFast2)
      .field("isRunFast3", &PlayerCollision::isRunFast3)
      .field("isRunFast4", &PlayerCollision::isRunFast4)
      .field("isRunFast5", &PlayerCollision::isRunFast5)
      .field("isEatingAfter", &PlayerCollision::isEatingAfter)
      .field("isEating", &PlayerCollision::isEating)
      .field("isDeath", &PlayerCollision::isDeath)
      .field("isPause", &PlayerCollision::isPause)
      .field("isPause1", &PlayerCollision::isPause1)
      .field("isPause2", &PlayerCollision::isPause2)
      .field("isPause3", &PlayerCollision::isPause3)
      .field("isAnimalAlert", &PlayerCollision::isAnimalAlert)
      .field("isAnimalAlert1", &PlayerCollision::isAnimalAlert1)
      .field("isAnimalAlert2", &PlayerCollision::isAnimalAlert2)
      .field("enemyDeath", &PlayerCollision::enemyDeath)
      .field("enemyEat", &PlayerCollision::enemyEat)
      .field("enemyEat1", &PlayerCollision::enemyEat1)
      .field("Animals", &PlayerCollision::Animals)
      .field("Characters", &PlayerCollision::Characters)
      .field("EatAnimals", &PlayerCollision::EatAnimals)
      .field("Game", &PlayerCollision::Game)
      .field("PlayButton", &PlayerCollision::PlayButton)
      .field("alertMarkers", &PlayerCollision::alertMarkers)
      .field("runMarkers", &PlayerCollision::runMarkers)
      .field("hitprop", &PlayerCollision::hitprop)
      .field("hithuman", &PlayerCollision::hithuman)
      .field("alreadyHit", &PlayerCollision::alreadyHit)
      .field("cameraRotate", &PlayerCollision::cameraRotate);
}

void PlayerCollision::onStart() {
  enemyDeath = true;
  Game = scene().find<GameManager>();
  PlayButton = scene().find<PlayerButton>();
}

bool& PlayerCollision::runFast(int k) {
  bool* flags[] = {&isRunFast, &isRunFast1, &isRunFast2, &isRunFast3, &isRunFast4, &isRunFast5};
  return *flags[k];
}

}  // namespace qv
