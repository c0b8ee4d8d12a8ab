#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/services.h"
#include "platform/engine/engine_frame.h"
#include "platform/input/input_state.h"
#include "platform/ui/ui_system.h"

namespace qv::test {

// Every call a Clicks component receives, as "label:event".
std::vector<std::string>& clickJournal();

// A handler target for buttons in test scenes.
class Clicks final : public Component {
 public:
  std::string label;
  static void describe(FieldTableBuilder<Clicks>& t) {
    t.field("label", &Clicks::label)
        .handler("Click", &Clicks::Click)
        .handler("Press", &Clicks::Press)
        .handler("Release", &Clicks::Release);
  }
  void Click() { clickJournal().push_back(label + ":click"); }
  void Press() { clickJournal().push_back(label + ":press"); }
  void Release() { clickJournal().push_back(label + ":release"); }
};

// A scene from JSON text running in the engine's frame over the input and the UI; the draw phase
// lays out again, as a renderer would.
class UiHarness final : public EngineFrame {
 public:
  InputState input;
  UiSystem ui;  // before the runtime, so markers are dropped before the system goes
  Services services;
  Runtime runtime;

  UiHarness();

  // Loads the scene and runs no frame yet; fails the test on a load error.
  Scene& load(std::string text);
  Scene& scene() { return *runtime.scene(); }
  template <class T>
  T& get(std::string_view path) {
    return *scene().findObject(path)->getComponent<T>();
  }

  // One frame; `events` feed this frame's input, as the window's events would.
  void frame(const std::function<void(InputState&)>& events = {});
  // The window position (top left, +y down) of a widget's centre plus `offset` window pixels.
  glm::vec2 windowPoint(std::string_view path, glm::vec2 offset = glm::vec2(0.0f));

  void readInput() override {
    if (events_) events_(input);
  }
  void draw(Scene& s) override { ui.layout(s); }

 private:
  std::string text_;
  std::function<void(InputState&)> events_;
};

}  // namespace qv::test
