#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "creatures/civilian.h"
#include "creatures/grazing_animal.h"
#include "level/game_manager.h"
#include "platform/animation/animator_component.h"
#include "platform/animation/controller_library.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/engine/register_platform.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/ui/minimap.h"
#include "platform/ui/widgets.h"
#include "player/player_button.h"
#include "player/player_collision.h"
#include "run/register_game.h"
#include "support/bare_scene.h"

namespace qv::test {

// A play scene cut down to what strikes touch: the player with its action controls, fourteen
// animals and fourteen civilians (each with the shipped "creature" controller, a navigation agent
// and a minimap marker), the HUD and controls the success presentation retires, and the player's
// orbiting camera, hidden. Creatures of a registry class are added on top of a slot with `put`.
// The level controller sits on an inactive object so that it never sets the level up itself.
class StrikeScene : public BareScene {
 protected:
  static constexpr int kSlots = 14;
  static constexpr std::array<const char*, 4> kHud = {"hud_score", "hud_timer", "hud_player_life",
                                                      "hud_pause"};

  enum class Pool { Animals, Characters };

  // What a registered creature brings: its own life bar, health bar and, for civilians, remains.
  struct Creature {
    SceneObject* object = nullptr;
    Image* life = nullptr;
    SceneObject* healthBar = nullptr;
    SceneObject* remains = nullptr;
  };

  void SetUp() override {
    BareScene::SetUp();
    InAppurchaseGlobals::count = 0;
    newScene("Strikes");
    Scene& s = *scene_;
    SceneObject& p = s.createObject("Animal");
    p.setTag("Player");
    player_ = &s.addComponent<PlayerCollision>(p);
    buttons_ = &s.addComponent<PlayerButton>(s.createObject("PlayerButton"));
    SceneObject& controller = s.createObject("GameManager");
    controller.setActive(false);
    game_ = &s.addComponent<GameManager>(controller);
    for (int i = 0; i < kSlots; ++i) {
      player_->Animals.push_back(&slot("Animal" + std::to_string(i)));
      player_->Characters.push_back(&slot("Civilian" + std::to_string(i)));
    }
    SceneObject& canvas = s.createObject("Maincanvas");
    for (const char* hud : kHud)
      s.addComponent<AnimatorComponent>(s.createObject(hud, &canvas)).controller = hud;
    game_->Maincanvas = &canvas;
    SceneObject& cam = s.createObject("camButton");
    s.addComponent<AnimatorComponent>(cam).controller = "hud_cam";
    game_->camButton = &cam;
    for (int i = 0; i < 4; ++i)
      game_->Player_Buttons.push_back(&s.createObject("Control" + std::to_string(i)));
    game_->PlayerControl = &s.createObject("PlayerControl");
    game_->Minimap = &s.createObject("Minimap");
    game_->PlayerCam = &s.createObject("PlayerCam");
    SceneObject& orbit = s.createObject("RotateCamera");
    orbit.setActive(false);
    player_->cameraRotate = &orbit;
  }

  // Makes the slot's object a creature of `className`, tagged `tag`, with a full life bar.
  Creature put(Pool pool, int index, std::string_view className, std::string_view tag) {
    SceneObject& o = *(pool == Pool::Animals ? player_->Animals : player_->Characters)[index].get();
    o.setTag(tag);
    const ComponentType* type = componentRegistry().find(className);
    EXPECT_NE(type, nullptr) << className << " is not registered";
    Component& c = scene_->addComponent(o, *type);
    Creature out{&o};
    SceneObject& lifeObject = scene_->createObject(std::string(className) + " life");
    out.life = &scene_->addComponent<Image>(lifeObject);
    out.healthBar = &scene_->createObject(std::string(className) + " HealthBar");
    if (auto* g = dynamic_cast<GrazingAnimal*>(&c)) {
      g->Player = {&player_->object()};
      g->life = out.life;
      g->HealthBar = out.healthBar;
    }
    if (auto* v = dynamic_cast<Civilian*>(&c)) {
      v->Player = {&player_->object()};
      v->life = out.life;
      v->HealthBar = out.healthBar;
      out.remains = &scene_->createObject(std::string(className) + " remains");
      out.remains->setActive(false);
      v->remains = out.remains;
    }
    return out;
  }

  // Starts the scene on `level` with play running.
  void begin(int level) {
    beginScene();
    scene_->runStarts();
    player_->Game = game_;
    game_->level_no = level;
    game_->timecheck = true;
  }

  void hit(SceneObject& other) {
    scene_->dispatchContact(Callback::ControllerHit, player_->object(), other);
  }
  // A strike with the attack control held, after the previous strike's cool-down.
  void strike(SceneObject& other) {
    buttons_->Start_Attack();
    hit(other);
    seconds(0.5);
  }

  bool succeeded() const { return game_->success && game_->success_canvas && !game_->timecheck; }
  bool hudRetired() const {
    const char* hidden[] = {"Score1", "Timer1", "PlayerLife1", "Pause1"};
    for (size_t i = 0; i < kHud.size(); ++i) {
      if (animator(*game_->Maincanvas->child(i)).currentState() != hidden[i]) return false;
    }
    return !game_->camButton->activeSelf() && !game_->Player_Buttons[0]->activeSelf() &&
           !game_->Player_Buttons[1]->activeSelf() && !game_->Player_Buttons[2]->activeSelf() &&
           game_->Player_Buttons[3]->activeSelf() && !game_->PlayerControl->activeSelf() &&
           !game_->Minimap->activeSelf() && !game_->PlayerCam->activeSelf() &&
           player_->cameraRotate->activeSelf();
  }

  PlayerCollision* player_ = nullptr;
  PlayerButton* buttons_ = nullptr;
  GameManager* game_ = nullptr;

 private:
  SceneObject& slot(const std::string& name) {
    SceneObject& o = scene_->createObject(name);
    scene_->addComponent<AnimatorComponent>(o).controller = "creature";
    scene_->addComponent<NavMeshAgent>(o);
    scene_->addComponent<MinimapMarker>(o);
    return o;
  }
};

}  // namespace qv::test
