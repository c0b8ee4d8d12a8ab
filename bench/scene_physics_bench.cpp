/*
 * Measures the cost of physics and navigation on a level built in code, once as a whole runtime
 * frame and once as the physics step alone. Each benchmark call builds its own Level, which wires
 * the services, loads the scene through the runtime's factory and holds everything until the call
 * ends. Before timing, both benchmarks run a hundred frames in which the creatures are sent after
 * the player, so the measured state is one of movement.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/core/component_type.h"
#include "platform/core/runtime.h"
#include "platform/core/services.h"
#include "platform/engine/engine_frame.h"
#include "platform/scene_navigation/nav_layers.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/scene_navigation/nav_mesh_surface.h"
#include "platform/scene_navigation/register_scene_navigation.h"
#include "platform/scene_navigation/scene_navigation.h"
#include "platform/scene_physics/character_controller.h"
#include "platform/scene_physics/collider.h"
#include "platform/scene_physics/register_scene_physics.h"
#include "platform/scene_physics/scene_physics.h"

namespace qv {
namespace {

constexpr int kCreatures = 40;
constexpr int kZones = 12;

// The player walks a slow circle each physics step, through zones and among the creatures.
class CircleWalker final : public Component {
 public:
  void onPhysicsStep() override {
    // Turning 0.01 rad per step of 0.1 units makes a circle of radius 0.1 / 0.01 = 10, closed
    // after about 628 steps. The constant -0.01 in y keeps pressing the controller down to the
    // ground.
    angle_ += 0.01f;
    const glm::vec3 step(std::cos(angle_) * 0.1f, -0.01f, std::sin(angle_) * 0.1f);
    // Needs a CharacterController on the same object; the result is not checked for null.
    object().getComponent<CharacterController>()->move(step);
  }

 private:
  float angle_ = 0.0f;
};

// The size is set on the collider, not on the transform. The position goes in through setPosition,
// after the parent is attached.
SceneObject& box(Scene& s, const char* name, glm::vec3 at, glm::vec3 size, int layer, bool trigger,
                 SceneObject* parent) {
  SceneObject& o = s.createObject(name, parent);
  o.transform().setPosition(at);
  o.setLayer(layer);
  auto& b = s.addComponent<BoxCollider>(o);
  b.size = size;
  b.isTrigger = trigger;
  return o;
}

// A level of 40 creatures chasing the player (kinematic bodies following NavMeshAgents), a dozen
// trigger zones and a few obstacles.
struct Level {
  // The order of declaration matters: frame is built from services, and runtime comes last so that
  // it is destroyed while the systems it uses still exist. The factory captures this, so a Level
  // must not be moved or copied.
  ScenePhysics physics;
  SceneNavigation navigation;
  Services services;
  EngineFrame frame{services};
  std::unique_ptr<Runtime> runtime;

  Level() {
    registerScenePhysicsComponents();
    registerSceneNavigationComponents();
    // The registry outlives a Level and several are built per process, so the type is added only
    // when it is not there yet.
    if (!componentRegistry().find("CircleWalker"))
      componentRegistry().add<CircleWalker>("CircleWalker");
    services.physics = &physics;
    services.navigation = &navigation;
    runtime = std::make_unique<Runtime>(
        [this](const std::string& name, const Clock& clock, std::string&) {
          // The factory hands the scene a pointer to services, so the physics and navigation
          // pointers are filled in before a load is applied.
          auto s = std::make_unique<Scene>(name, clock, &services);
          SceneObject& root = s->createObject("Level");
          s->addComponent<NavMeshSurface>(root);
          box(*s, "Ground", {0, -0.5f, 0}, {120, 1, 120}, kWalkableLayer, false, &root);
          for (int i = 0; i < 6; ++i)
            box(*s, "Rock", {-30.0f + 12.0f * i, 1, 25}, {3, 2, 3}, 0, false, &root);
          for (int i = 0; i < kZones; ++i) {
            // The zones stand 30 degrees apart on a ring of radius 10. The first is centred on x =
            // 10, z = 0, where the player starts, so the walk begins inside a trigger.
            const float a = 6.2832f * i / kZones;
            box(*s, "Zone", {10 * std::cos(a), 1, 10 * std::sin(a)}, {4, 2, 4}, 2, true, &root);
          }
          SceneObject& player = s->createObject("Player");
          player.setTag("Player");
          player.transform().setPosition({10, 0, 0});
          s->addComponent<CharacterController>(player).center = {0, 1, 0};
          s->addComponent<CircleWalker>(player);
          for (int i = 0; i < kCreatures; ++i) {
            SceneObject& c = s->createObject("Creature");
            // Creatures start 2 units apart in x, from -40 to 38, staggered over four rows in z
            // from -30 to -21.
            c.transform().setPosition({-40.0f + 2.0f * i, 0, -30.0f + (i % 4) * 3.0f});
            s->addComponent<NavMeshAgent>(c).speed = 4.0f;
            auto& body = s->addComponent<BoxCollider>(c);
            body.center = {0, 0.5f, 0};
          }
          return s;
        },
        frame);
    // Set before the load, so the pointer is in place when the factory builds the scene.
    services.runtime = runtime.get();
    runtime->requestLoad("Bench");
    runtime->applyPendingLoad();
  }

  void chase() {
    Scene& s = *runtime->scene();
    const glm::vec3 target = s.findByName("Player")->transform().position();
    // Creatures are created without a parent and so are found among the roots; the player and the
    // level root have no agent and are passed over.
    for (SceneObject* o : s.roots()) {
      if (auto* agent = o->getComponent<NavMeshAgent>()) agent->setDestination(target);
    }
  }
};

// One frame of 0.02 s: exactly one physics step (step callbacks, kinematic targets from 40 agents,
// the world step, contact delivery) plus the agents' frame move.
void BM_LevelFrameOneStep(benchmark::State& state) {
  Level level;
  level.runtime->frame(0.02f);
  // A hundred frames of 0.02 s are 2 s of chase, in which an agent at speed 4 can cover up to 8
  // units.
  for (int i = 0; i < 100; ++i) {
    level.chase();
    level.runtime->frame(0.02f);
  }
  // chase() is not called while timing, so finding the player and setting destinations is not
  // counted; the agents keep the last target given.
  for (auto _ : state) level.runtime->frame(0.02f);
}
BENCHMARK(BM_LevelFrameOneStep)->Unit(benchmark::kMicrosecond);

// The physics step alone, through the component layer.
void BM_ScenePhysicsStep(benchmark::State& state) {
  Level level;
  level.runtime->frame(0.02f);
  for (int i = 0; i < 100; ++i) {
    level.chase();
    level.runtime->frame(0.02f);
  }
  Scene& scene = *level.runtime->scene();
  // Steps the physics directly, without Runtime::frame, so the rest of the frame's work stays out
  // of the time.
  for (auto _ : state) level.physics.stepWorld(scene, 0.02f);
}
BENCHMARK(BM_ScenePhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
