/*
 * Runs scenes built in code through a real Runtime with physics and navigation attached, and
 * records the contacts they produce. A test constructs a SceneHarness, passes load() a function
 * that fills the scene with the add helpers, then advances it with frames() and reads contacts()
 * and groundHits(). Those two logs are shared by the whole process and emptied by the harness
 * constructor, so a second harness in one test wipes what the first recorded.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component_type.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/engine/engine_frame.h"
#include "platform/scene_navigation/nav_layers.h"
#include "platform/scene_navigation/register_scene_navigation.h"
#include "platform/scene_navigation/scene_navigation.h"
#include "platform/scene_physics/character_controller.h"
#include "platform/scene_physics/collider.h"
#include "platform/scene_physics/register_scene_physics.h"
#include "platform/scene_physics/scene_physics.h"

namespace qv::test {

// Every contact callback a ContactLog receives, as "object:callback:other", except controller
// hits on the ground, which every grounded move makes; those are only counted.
inline std::vector<std::string>& contacts() {
  static std::vector<std::string> log;
  return log;
}
inline int& groundHits() {
  static int count = 0;
  return count;
}

// Objects carrying this component write to one shared list in callback order; the leading object
// name tells their entries apart.
class ContactLog final : public Component {
 public:
  void onTriggerEnter(SceneObject& o) override { note("enter", o); }
  void onTriggerExit(SceneObject& o) override { note("exit", o); }
  void onCollisionEnter(SceneObject& o) override { note("collide", o); }
  // The name compared here is the one addGround() gives its box, so the two must change together
  // or floor hits would fill contacts().
  void onControllerHit(SceneObject& o) override {
    if (o.name().str() == "Ground") {
      ++groundHits();
    } else {
      note("hit", o);
    }
  }

 private:
  void note(const char* what, SceneObject& other) {
    contacts().push_back(object().name().str() + ":" + what + ":" + other.name().str());
  }
};

// Moves its object's controller by `step` every physics step.
class Walker final : public Component {
 public:
  glm::vec3 step{0.0f};

  static void describe(FieldTableBuilder<Walker>& t) {
    t.field("step", &Walker::step, "displacement per physics step");
  }
  // The step is applied whole, not scaled by time: {0.1, 0, 0} asks for 0.1 along x per physics
  // step.
  void onPhysicsStep() override {
    if (auto* cc = object().getComponent<CharacterController>()) cc->move(step);
  }
};

// Runs for each harness, but the flag lets only the first call in the process reach the component
// registry.
inline void registerHarnessComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  registerScenePhysicsComponents();
  registerSceneNavigationComponents();
  componentRegistry().add<ContactLog>("ContactLog");
  componentRegistry().add<Walker>("Walker");
}

// The two services in the engine's frame, over scenes built in code or from JSON text.
struct SceneHarness {
  ScenePhysics physics;
  SceneNavigation navigation;
  Services services;
  EngineFrame hooks{services};
  std::function<std::unique_ptr<Scene>(const std::string&, const Clock&, std::string&)> make;
  // Declared last, so it is destroyed first, while the services and hooks it works with still
  // exist. Its lambda captures this, so the harness must stay where it was constructed.
  Runtime runtime{
      [this](const std::string& n, const Clock& c, std::string& e) { return make(n, c, e); },
      hooks};

  SceneHarness() {
    registerHarnessComponents();
    services.physics = &physics;
    services.navigation = &navigation;
    services.runtime = &runtime;
    contacts().clear();
    groundHits() = 0;
  }

  // Keeps a copy of build inside make, which the runtime calls through its own factory. build runs
  // before the runtime receives the scene, so it must use its argument and not runtime.scene().
  Scene& load(std::function<void(Scene&)> build) {
    make = [this, build](const std::string& name, const Clock& clock, std::string&) {
      auto scene = std::make_unique<Scene>(name, clock, &services);
      build(*scene);
      return scene;
    };
    runtime.requestLoad("Test");
    runtime.applyPendingLoad();
    return *runtime.scene();
  }

  void frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) runtime.frame(dt);
  }
};

inline SceneObject& addBox(Scene& s, std::string_view name, glm::vec3 position, glm::vec3 size,
                           int layer = 0, bool trigger = false, SceneObject* parent = nullptr) {
  SceneObject& o = s.createObject(name, parent);
  o.transform().setPosition(position);
  o.setLayer(layer);
  auto& box = s.addComponent<BoxCollider>(o);
  box.size = size;
  box.isTrigger = trigger;
  return o;
}

// Centred at y = -0.5 with height 1, so the top face lies at y = 0. The default half width of 30
// gives a floor 60 across.
inline SceneObject& addGround(Scene& s, float halfWidth = 30.0f) {
  return addBox(s, "Ground", {0, -0.5f, 0}, {2 * halfWidth, 1, 2 * halfWidth}, kWalkableLayer);
}

// A player whose feet are at its origin.
inline SceneObject& addPlayer(Scene& s, glm::vec3 position) {
  SceneObject& o = s.createObject("Player");
  o.setTag("Player");
  o.transform().setPosition(position);
  auto& cc = s.addComponent<CharacterController>(o);
  // The controller is centred 1 above the origin, which puts its bottom at the origin when its
  // height is 2.
  cc.center = {0, 1, 0};
  s.addComponent<ContactLog>(o);
  return o;
}

}  // namespace qv::test
