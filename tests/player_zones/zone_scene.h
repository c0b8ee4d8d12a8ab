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
#include "platform/ui/widgets.h"
#include "player/player_collision.h"
#include "run/register_game.h"
#include "support/bare_scene.h"

namespace qv::test {

// A play scene cut down to what the zones touch: the player, sixteen animals and sixteen
// civilians on the shipped "creature" controller, sixteen markers of each kind, three action
// controls with images, and one zone per tag. The level controller sits on an inactive object so
// that it never sets itself up; the player is handed it after the scene started.
class ZoneScene : public BareScene {
 protected:
  static constexpr int kCreatures = 16;
  static constexpr int kMarkers = 16;
  static constexpr std::array<const char*, 5> kPoseFlags = {"isIdle", "isIdle1", "isRun",
                                                            "isEating", "isAngry"};
  inline static const std::vector<std::string> kWaterImages = {
      "buttons/water_attack", "buttons/water_jump", "buttons/water_swim"};
  inline static const std::vector<std::string> kLandImages = {
      "buttons/land_attack", "buttons/land_jump", "buttons/land_eat"};

  void SetUp() override { BareScene::SetUp(); }

  // Builds a fresh scene; `fill` says whether the creature, marker and control arrays are filled.
  void build(bool fill = true) {
    player_ = nullptr;
    game_ = nullptr;
    newScene("Zones");
    Scene& s = *scene_;
    SceneObject& playerObject = s.createObject("Animal");
    playerObject.setTag("Player");
    player_ = &s.addComponent<PlayerCollision>(playerObject);
    SceneObject& controller = s.createObject("GameManager");
    controller.setActive(false);
    game_ = &s.addComponent<GameManager>(controller);
    for (int i = 0; i < kCreatures && fill; ++i) {
      player_->Animals.push_back(creature("Animal" + std::to_string(i)));
      player_->Characters.push_back(creature("Civilian" + std::to_string(i)));
    }
    for (int i = 0; i < kMarkers && fill; ++i) {
      player_->alertMarkers.push_back(&s.createObject("AlertMarker" + std::to_string(i)));
      player_->runMarkers.push_back(&s.createObject("RunMarker" + std::to_string(i)));
    }
    for (int i = 0; i < 3 && fill; ++i) {
      SceneObject& control = s.createObject("Control" + std::to_string(i));
      s.addComponent<Image>(control).sprite = kLandImages[i];
      control.setActive(i != 2);  // on land: attack and jump, no swim control
      game_->Player_Buttons.push_back(&control);
    }
    game_->Player_ButtonsSprite = kWaterImages;
    game_->Player_ButtonsSprite1 = kLandImages;
    beginScene();
    player_->Game = game_;
  }

  SceneObject* creature(const std::string& name) {
    SceneObject& o = scene_->createObject(name);
    scene_->addComponent<AnimatorComponent>(o).controller = "creature";
    return &o;
  }

  // A zone object carrying `tag`, made on first use.
  SceneObject& zone(const std::string& tag) {
    SceneObject& z = scene_->createObject("Zone " + tag);
    z.setTag(tag);
    return z;
  }

  void enter(SceneObject& z) {
    scene_->dispatchContact(Callback::TriggerEnter, player_->object(), z);
  }
  void leave(SceneObject& z) {
    scene_->dispatchContact(Callback::TriggerExit, player_->object(), z);
  }

  AnimatorComponent& animator(bool animal, int i) {
    const auto& pool = animal ? player_->Animals : player_->Characters;
    return *pool.at(i)->getComponent<AnimatorComponent>();
  }

  // Every pose flag of every creature, animals first.
  std::vector<bool> poses() {
    std::vector<bool> out;
    for (bool animal : {true, false}) {
      for (int i = 0; i < kCreatures; ++i) {
        for (const char* f : kPoseFlags) out.push_back(animator(animal, i).getBool(f));
      }
    }
    return out;
  }

  // A fixed, irregular pattern, or its inverse, so that a flag written to a wrong creature shows
  // in one of the two.
  void scramblePoses(bool inverted = false) {
    int n = 0;
    for (bool animal : {true, false}) {
      for (int i = 0; i < kCreatures; ++i) {
        for (const char* f : kPoseFlags)
          animator(animal, i).setBool(f, ((n++ * 7 / 3) % 2 == 0) != inverted);
      }
    }
  }

  PlayerCollision* player_ = nullptr;
  GameManager* game_ = nullptr;
};

}  // namespace qv::test
