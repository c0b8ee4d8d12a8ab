/*
 * Runs a scene from JSON text through the runtime: load keeps the text for the loader callback to
 * parse, and frame lends its events to readInput for a single step of a sixtieth of a second.
 */
#include "ui_harness.h"

#include <gtest/gtest.h>

#include "platform/core/scene_loader.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui.h"

namespace qv::test {

std::vector<std::string>& clickJournal() {
  static std::vector<std::string> journal;
  return journal;
}

UiHarness::UiHarness()
    : EngineFrame(services),
      runtime(
          [this](const std::string& name, const Clock& clock, std::string& error) {
            return loadSceneText(text_, "test.json", name, clock, &services, error);
          },
          *this) {
  registerUiComponents();
  // Later harnesses in the same process find Clicks already registered, so it is added only once.
  static bool registered = false;
  if (!registered) {
    componentRegistry().add<Clicks>("Clicks");
    registered = true;
  }
  services.input = &input;
  services.ui = &ui;
  clickJournal().clear();
}

Scene& UiHarness::load(std::string text) {
  text_ = std::move(text);
  runtime.requestLoad("Test");
  const auto error = runtime.applyPendingLoad();
  EXPECT_FALSE(error.has_value()) << *error;
  return scene();
}

void UiHarness::frame(const std::function<void(InputState&)>& events) {
  events_ = events;
  runtime.frame(1.0f / 60.0f);
  events_ = nullptr;
}

glm::vec2 UiHarness::windowPoint(std::string_view path, glm::vec2 offset) {
  ui.layout(scene());
  const glm::vec2 centre = get<RectTransform>(path).screenRect().center();
  // Screen rects count y upwards and window positions downwards: at a height of 1080, a centre at
  // 300 becomes 780.
  return glm::vec2(centre.x, ui.screenSize().y - centre.y) + offset;
}

}  // namespace qv::test
