#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "fighting/fight_game.h"
#include "platform/core/services.h"
#include "platform/input/input_state.h"
#include "platform/store/progress_store.h"
#include "player/register_small.h"
#include "screens_flow/flow_game.h"

namespace qv::test {

// The small fight level (level controller, HUD, the player "Animal", and "World" with its
// navmesh over "World/Terrain" on the ground layer, top face at y = 0) with the stick, and
// whatever objects a test adds at the root.
class SmallGame : public FlowGame {
 protected:
  static constexpr int kGroundLayer = 8;
  static constexpr int kPlayerLayer = 9;

  void SetUp() override {
    FlowGame::SetUp();
    registerSmallBehaviours();
    copyAssets();
    level_ = fightLevel();
    add({{"name", "Fixed Joystick"}, {"components", {{{"type", "FixedJoystick"}}}}});
  }

  void add(const nlohmann::json& object) { level_["objects"].push_back(object); }

  // Writes the level, stores `level` as the one to play and loads it; its first frame has run.
  void play(int32_t level = 0) {
    writeScene("SmallLevel", level_.dump());
    start();
    services().store->setInt("Level", level);
    load("SmallLevel");
  }

  void stick(float h, float v) { services().input->setJoystick({h, v}); }
  void jumpKey(bool down) {
    game_->queueInput([down](InputState& input) {
      if (down) {
        input.keyDown(Key::Jump);
      } else {
        input.keyUp(Key::Jump);
      }
    });
  }

  Transform& placeOf(const std::string& path) { return scene().findObject(path)->transform(); }

  nlohmann::json level_;
};

}  // namespace qv::test
