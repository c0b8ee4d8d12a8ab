#pragma once

#include <string>
#include <vector>

#include "platform/core/component_type.h"
#include "platform/core/event_list.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

namespace qv::test {

// Every callback a Recorder receives, as "name:callback", in the order received.
std::vector<std::string>& journal();

class Recorder : public Component {
 public:
  std::string label;
  int32_t counter = 0;
  float speed = 1.5f;
  bool flag = false;
  Ref<SceneObject> target;
  std::vector<Ref<SceneObject>> targets;
  std::vector<int32_t> numbers;
  glm::vec3 offset{0.0f};
  EventList events;

  static void describe(FieldTableBuilder<Recorder>& t) {
    t.field("label", &Recorder::label)
        .field("counter", &Recorder::counter)
        .field("speed", &Recorder::speed, "units per second")
        .field("flag", &Recorder::flag)
        .field("target", &Recorder::target)
        .field("targets", &Recorder::targets)
        .field("numbers", &Recorder::numbers)
        .field("offset", &Recorder::offset)
        .field("events", &Recorder::events)
        .handler("Tick", &Recorder::Tick)
        .handler("Add", &Recorder::Add);
  }

  void Tick() { note("Tick"); }
  void Add(int32_t n) { counter += n; }

  void onCreate() override { note("create"); }
  void onStart() override { note("start"); }
  void onActivated() override { note("activated"); }
  void onDeactivated() override { note("deactivated"); }
  void onPhysicsStep() override { note("step"); }
  void onUpdate() override { note("update"); }
  void onAfterUpdate() override { note("after"); }

  void note(const std::string& what) { journal().push_back(label + ":" + what); }

  using Component::invoke;
  using Component::invokeRepeating;
  using Component::startSequence;
  using Component::stopAll;
};

// The level controller's slot in the execution order, with no callbacks of its own but Create.
class First : public Component {
 public:
  void onCreate() override { journal().push_back("first:create"); }
  void onUpdate() override { journal().push_back("first:update"); }
};

// Implements nothing: must never be dispatched.
class Quiet : public Component {};

void registerTestComponents();

// A runtime over scenes built in code (or from text) for tests.
struct Harness {
  struct NoHooks : FrameHooks {
  } hooks;
  std::function<void(Scene&)> build;
  Runtime runtime;

  Harness();
  Scene& load(std::function<void(Scene&)> builder);
  void frames(int n, float dt = 1.0f / 60.0f);
};

}  // namespace qv::test
