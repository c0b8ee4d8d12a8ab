#pragma once

#include <string>

#include "level/game_manager.h"
#include "platform/store/progress_store.h"
#include "screens/register_flow_screens.h"
#include "support/game_fixture.h"

namespace qv::test {

// The game with its flow screens, started at the splash.
class FlowGame : public GameFixture {
 protected:
  // Starts the game at the splash, then goes to `scene` unless it is empty.
  void start(const std::string& scene = {}) {
    registerFlowScreens();
    startGame();
    if (HasFatalFailure()) return;
    if (!scene.empty()) load(scene);
  }

  // Opens level `level` of the shipped play scene and starts play as a player does, with OK on
  // the task panel once it has come up. The game must be started.
  GameManager& playLevel(int level) {
    services().store->setInt("Level", level);
    load("MainScene");
    advance(2.1);
    GameManager& game = *scene().find<GameManager>();
    game.StartOk();
    return game;
  }
};

}  // namespace qv::test
