#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "level/game_manager.h"
#include "platform/animation/animator_component.h"
#include "platform/animation/controller_library.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/engine/register_platform.h"
#include "player/player_button.h"
#include "player/player_collision.h"
#include "run/register_game.h"
#include "support/bare_scene.h"

namespace qv::test {

// A play scene cut down to what eating touches: the player with seventeen prey and their eaten
// versions (live ones shown, eaten ones hidden), the action controls (attack, jump and land
// shown, water hidden, eat shown: the player is on land, about to eat), the HUD on its shipped
// controllers, the play camera, stick and minimap, and the hidden orbiting camera. The level
// controller sits on an inactive object so that it never sets itself up.
class EatScene : public BareScene {
 protected:
  static constexpr int kPrey = 17;
  static constexpr int kControls = 5;
  static constexpr std::array<const char*, 4> kHud = {"hud_score", "hud_timer", "hud_player_life",
                                                      "hud_pause"};

  void SetUp() override {
    BareScene::SetUp();
    newScene("Eating");
  }

  // Builds the scene for `level`, eating prey `getcharacter`, and starts it.
  void build(int level, int getcharacter) {
    Scene& s = *scene_;
    SceneObject& animal = s.createObject("Animal");
    animal.setTag("Player");
    player_ = &s.addComponent<PlayerCollision>(animal);
    player_->isEating = true;
    button_ = &s.addComponent<PlayerButton>(s.createObject("PlayerButton"));
    button_->getcharacter = getcharacter;
    SceneObject& controller = s.createObject("GameManager");
    controller.setActive(false);
    game_ = &s.addComponent<GameManager>(controller);
    game_->level_no = level;
    game_->timecheck = true;
    for (int i = 0; i < kPrey; ++i) {
      player_->Animals.push_back(&s.createObject("Prey" + std::to_string(i)));
      SceneObject& eaten = s.createObject("Eaten" + std::to_string(i));
      eaten.setActive(false);
      player_->EatAnimals.push_back(&eaten);
    }
    for (int i = 0; i < kControls; ++i) {
      SceneObject& control = s.createObject("Control" + std::to_string(i));
      control.setActive(i != 3);
      game_->Player_Buttons.push_back(&control);
    }
    SceneObject& canvas = s.createObject("Maincanvas");
    for (const char* hud : kHud) {
      s.addComponent<AnimatorComponent>(s.createObject(hud, &canvas)).controller = hud;
    }
    game_->Maincanvas = &canvas;
    SceneObject& cam = s.createObject("camButton");
    s.addComponent<AnimatorComponent>(cam).controller = "hud_cam";
    game_->camButton = &cam;
    game_->PlayerControl = &s.createObject("PlayerControl");
    game_->Minimap = &s.createObject("Minimap");
    game_->PlayerCam = &s.createObject("PlayerCam");
    SceneObject& orbit = s.createObject("RotateCamera");
    orbit.setActive(false);
    player_->cameraRotate = &orbit;
    beginScene();
    s.runStarts();
    button_->Game = game_;  // an inactive controller is not found by type
  }

  bool won() const { return game_->success && game_->success_canvas && !game_->timecheck; }
  bool shown(int control) const { return game_->Player_Buttons[control]->activeSelf(); }
  // Prey i still in the scene and shown; its eaten version shown.
  bool preyShown(int i) const {
    const SceneObject* o = player_->Animals[i].get();
    return o && o->activeSelf();
  }
  bool preyDestroyed(int i) const { return player_->Animals[i].get() == nullptr; }
  bool eatenShown(int i) const { return player_->EatAnimals[i]->activeSelf(); }

  PlayerCollision* player_ = nullptr;
  PlayerButton* button_ = nullptr;
  GameManager* game_ = nullptr;
};

}  // namespace qv::test
