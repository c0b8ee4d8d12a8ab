#pragma once

#include <string>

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
};

}  // namespace qv::test
