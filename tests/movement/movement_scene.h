#pragma once

#include <string>

#include "base/game_globals.h"
#include "platform/animation/animator_component.h"
#include "platform/core/services.h"
#include "platform/input/input_state.h"
#include "player/player_button.h"
#include "player/player_collision.h"
#include "player/player_movement.h"
#include "player/register_movement.h"
#include "screens_flow/flow_game.h"

namespace qv::test {

// A play scene of our own in a copy of the assets: flat ground, the player with its controller,
// body and mesh, the stick and the action controls, and one movement component (`%MOVER%`), as
// the play scene has them. The scene's moveSpeed of 9 shows where the table leaves it alone.
inline std::string movementScene(const std::string& mover) {
  std::string scene = R"({"objects": [
  {"name": "Ground", "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}],
   "position": [0, -0.5, 0]},
  {"name": "Animal", "tag": "Player", "position": [0, 0.05, 0], "components": [
    {"type": "CharacterController", "fields": {"center": [0, 1, 0], "radius": 0.5, "height": 2}},
    {"type": "Rigidbody", "fields": {"freezeRotationX": true, "freezeRotationY": true,
                                     "freezeRotationZ": true}},
    {"type": "PlayerCollision"}],
   "children": [{"name": "Mesh", "components": [
     {"type": "Animator", "fields": {"controller": "creature"}}]}]},
  {"name": "Fixed Joystick", "components": [{"type": "FixedJoystick"}]},
  {"name": "Controls", "components": [{"type": "PlayerButton"}]},
  {"name": "Mover", "components": [{"type": "%MOVER%", "fields": {"moveSpeed": 9}}]}
]})";
  scene.replace(scene.find("%MOVER%"), 7, mover);
  return scene;
}

class MovementGame : public FlowGame {
 protected:
  void SetUp() override {
    FlowGame::SetUp();
    registerPlayerMovement();
    writeScene("Movement1Level", movementScene("PlayerMovement1"));
    writeScene("MovementLevel", movementScene("PlayerMovement"));
  }

  void startIn(const std::string& level, int32_t animal = 0) {
    start();
    InAppurchaseGlobals::count = animal;
    load(level);
  }

  void stick(float h, float v) { services().input->setJoystick({h, v}); }

  Transform& animal() { return scene().findObject("Animal")->transform(); }
  Transform& mesh() { return scene().findObject("Animal/Mesh")->transform(); }
  AnimatorComponent& animator() { return at<AnimatorComponent>("Animal/Mesh"); }
  PlayerButton& controls() { return at<PlayerButton>("Controls"); }
  PlayerCollision& contacts() { return at<PlayerCollision>("Animal"); }
};

}  // namespace qv::test
