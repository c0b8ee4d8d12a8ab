#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "base/game_globals.h"
#include "creatures/civilian.h"
#include "creatures/grazing_animal.h"
#include "creatures/register_prey.h"
#include "platform/animation/animator_component.h"
#include "platform/animation/controller_library.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/engine/register_platform.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "player/player_collision.h"
#include "run/register_game.h"
#include "support/bare_scene.h"

namespace qv::test {

// A scene with the player (tagged "Player", carrying PlayerCollision) and whatever prey and
// civilians a test adds, each with the shipped "creature" controller and a navigation agent. No
// navmesh is built, so an agent keeps the destination it is given and stays where it stands.
class PreyScene : public BareScene {
 protected:
  void SetUp() override {
    BareScene::SetUp();
    registerPreyAndCivilians();
    InAppurchaseGlobals::count = 0;
    newScene("Prey");
    SceneObject& p = scene_->createObject("Animal");
    p.setTag("Player");
    player_ = &scene_->addComponent<PlayerCollision>(p);
  }

  // A creature of the named class at `position`, fleeing from the player.
  SceneObject& creature(std::string_view className, glm::vec3 position = glm::vec3(0.0f)) {
    SceneObject& o = scene_->createObject(std::string(className) + "Object");
    o.transform().setPosition(position);
    scene_->addComponent<AnimatorComponent>(o).controller = "creature";
    scene_->addComponent<NavMeshAgent>(o);
    const ComponentType* type = componentRegistry().find(className);
    EXPECT_NE(type, nullptr) << className << " is not registered";
    Component& c = scene_->addComponent(o, *type);
    if (auto* g = dynamic_cast<GrazingAnimal*>(&c)) g->Player = {&player_->object()};
    if (auto* v = dynamic_cast<Civilian*>(&c)) v->Player = {&player_->object()};
    return o;
  }

  void begin() {
    beginScene();
    scene_->runStarts();
  }

  void touch(SceneObject& self, SceneObject& other, bool begins = true) {
    scene_->dispatchContact(begins ? Callback::TriggerEnter : Callback::TriggerExit, self, other);
  }
  SceneObject& zone(std::string_view tag) {
    SceneObject& z = scene_->createObject(std::string("Zone ") + std::string(tag));
    z.setTag(tag);
    return z;
  }

  void movePlayer(glm::vec3 to) { player_->object().transform().setPosition(to); }
  static glm::vec3 destination(const SceneObject& o) {
    return o.getComponent<NavMeshAgent>()->destination();
  }

  PlayerCollision* player_ = nullptr;
};

}  // namespace qv::test
