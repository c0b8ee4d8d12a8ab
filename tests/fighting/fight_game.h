#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "creatures/fighting_animal.h"
#include "creatures/register_fighting.h"
#include "level/game_manager.h"
#include "platform/animation/animator_component.h"
#include "platform/core/scene.h"
#include "platform/ui/widgets.h"
#include "player/player_collision.h"
#include "screens_flow/flow_game.h"

namespace qv::test {

// A small fight level beside the shipped scenes: the level controller with the HUD pieces the
// end of a fight retires, the player at the origin, a ground with its navmesh, and whatever
// fighting animals a test adds under "World".
inline nlohmann::json fightLevel() {
  return nlohmann::json::parse(R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager", "fields": {
    "Player": ["Animal"],
    "Player_Buttons": ["Canvas/Controls/Attack", "Canvas/Controls/Walk",
                       "Canvas/Controls/SwimWalk", "Canvas/Controls/Creep", "Canvas/Controls/Eat"],
    "PlayerCam": "PlayerCam", "Maincanvas": "Canvas/Maincanvas", "camButton": "Canvas/camButton",
    "PlayerControl": "Canvas/PlayerControl", "Minimap": "Canvas/Minimap",
    "playerLife": "Canvas/Maincanvas/PlayerLifePanel/LifeBar"}}]},
  {"name": "Animal", "tag": "Player", "components": [{"type": "PlayerCollision"}]},
  {"name": "PlayerCam"},
  {"name": "Win", "active": false},
  {"name": "Canvas", "children": [
    {"name": "Maincanvas", "children": [
      {"name": "ScorePanel", "components": [{"type": "Animator", "fields": {"controller": "hud_score"}}]},
      {"name": "TimerPanel", "components": [{"type": "Animator", "fields": {"controller": "hud_timer"}}]},
      {"name": "PlayerLifePanel",
       "components": [{"type": "Animator", "fields": {"controller": "hud_player_life"}}],
       "children": [{"name": "LifeBar", "components": [{"type": "Image"}]}]},
      {"name": "PausePanel", "components": [{"type": "Animator", "fields": {"controller": "hud_pause"}}]}]},
    {"name": "camButton", "components": [{"type": "Animator", "fields": {"controller": "hud_cam"}}]},
    {"name": "PlayerControl"},
    {"name": "Minimap"},
    {"name": "Controls", "children": [
      {"name": "Attack"}, {"name": "Walk"}, {"name": "SwimWalk"}, {"name": "Creep"}, {"name": "Eat"}]},
    {"name": "FighterLife", "components": [{"type": "Image"}]}]},
  {"name": "World", "components": [{"type": "NavMeshSurface"}], "children": [
    {"name": "Terrain", "layer": 8, "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [120, 1, 120]}}]}]}
]})");
}

// A fighting animal of class `type` at (x, 0, z), waiting with an empty chase slot unless
// `fields` says otherwise.
inline nlohmann::json fighter(const std::string& type, const std::string& name, float x, float z,
                              nlohmann::json fields = nlohmann::json::object()) {
  if (!fields.contains("Player")) fields["Player"] = {"Animal"};
  if (!fields.contains("Player1")) fields["Player1"] = {nullptr};
  fields["cameraRotate"] = "Win";
  return {{"name", name},
          {"position", {x, 0.0f, z}},
          {"components",
           {{{"type", "Animator"}, {"fields", {{"controller", "creature"}}}},
            {{"type", "NavMeshAgent"}, {"fields", {{"speed", 3.5}}}},
            {{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}},
            {{"type", type}, {"fields", fields}}}}};
}

class FightGame : public FlowGame {
 protected:
  void SetUp() override {
    FlowGame::SetUp();
    registerFightingAnimals();
    copyAssets();
    level_ = fightLevel();
  }

  void add(const nlohmann::json& object) {
    for (auto& o : level_["objects"]) {
      if (o["name"] == "World") o["children"].push_back(object);
    }
  }

  // Writes the level with the animals added so far, loads it and, once the instruction panel
  // is up, confirms it: the countdown runs and the HUD is shown.
  void play() {
    writeScene("FightLevel", level_.dump());
    start();
    load("FightLevel");
    advance(2.1);
    game().StartOk();
  }

  FightingAnimal& animal(const std::string& name) { return at<FightingAnimal>("World/" + name); }
  GameManager& game() { return at<GameManager>("GameManager"); }
  PlayerCollision& player() { return at<PlayerCollision>("Animal"); }
  float life() { return game().playerLife->fillAmount(); }
  bool flag(const std::string& animalName, std::string_view name) {
    return at<AnimatorComponent>("World/" + animalName).getBool(name);
  }

  void placePlayer(float x, float z) {
    scene().findObject("Animal")->transform().setPosition({x, 0.0f, z});
  }
  // Puts the player at `distance` along +Z from the animal and runs its zone decision.
  void checkAt(const std::string& animalName, float distance) {
    const glm::vec3 p = scene().findObject("World/" + animalName)->transform().position();
    scene().findObject("Animal")->transform().setPosition(p + glm::vec3(0.0f, 0.0f, distance));
    animal(animalName).distCheck();
  }
  void touch(const std::string& animalName, const std::string& other = "Animal") {
    scene().dispatchContact(Callback::CollisionEnter, *scene().findObject("World/" + animalName),
                            *scene().findObject(other));
  }

  nlohmann::json level_;
};

}  // namespace qv::test
