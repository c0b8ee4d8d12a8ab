/*
 * Supplies the shared pieces of the core tests: the callback journal, one-time component
 * registration and a harness that builds scenes from a function. The runtime's loader calls
 * whatever builder is stored, so it has to be set before a load is applied.
 */
#include "test_components.h"

namespace qv::test {

std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

void registerTestComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  componentRegistry().add<Recorder>("Recorder");
  componentRegistry().add<First>("First", order::kLevelController);
  componentRegistry().add<Quiet>("Quiet");
}

Harness::Harness()
    : runtime(
          [this](const std::string& name, const Clock& clock, std::string&) {
            auto scene = std::make_unique<Scene>(name, clock, nullptr);
            if (build) build(*scene);
            return scene;
          },
          hooks) {
  registerTestComponents();
  journal().clear();
}

Scene& Harness::load(std::function<void(Scene&)> builder) {
  build = std::move(builder);
  runtime.requestLoad("Test");
  // Applying the load here means callers get the new scene without playing a frame.
  runtime.applyPendingLoad();
  return *runtime.scene();
}

void Harness::frames(int n, float dt) {
  for (int i = 0; i < n; ++i) runtime.frame(dt);
}

}  // namespace qv::test
