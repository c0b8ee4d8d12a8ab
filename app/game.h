#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input_tap.h"
#include "platform/core/runtime.h"
#include "platform/engine/services.h"

namespace qv {

class SimulatedAdNetwork;
class SilentAudio;
class HeadlessPhone;
class InputState;

struct GameOptions {
  bool headless = true;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> assetsDir;
};

// Everything a running game owns: the services with their backends, the frame loop and the
// current scene. Scenes are read from assets/scenes/NAME.json.
class Game {
 public:
  explicit Game(const GameOptions& options);
  ~Game();

  // Loads the first scene; returns the error of a scene that would not load.
  std::optional<std::string> start();

  Runtime& runtime() { return *runtime_; }
  Services& services() { return services_; }
  SimulatedAdNetwork& adNetwork() { return *ads_; }
  // Input from a script, applied at the start of the next frame as if it had just happened.
  void queueInput(std::function<void(InputState&)> event) {
    pendingInput_.push_back(std::move(event));
  }

  // Taps see every frame's input in the order they were added (a bot before the recorder that
  // keeps what it did); the game does not own them.
  void addInputTap(InputTap& tap) { taps_.push_back(&tap); }
  void removeInputTap(InputTap& tap);

  static const char* firstScene() { return "Splash"; }

  // Scenes made in code rather than read from a file, for tests that build a scene by hand and
  // then run it in the real frame loop: a load asks `provider` first, and reads the file only
  // when it returns nothing.
  using SceneProvider = std::function<std::unique_ptr<Scene>(const std::string& name)>;
  void provideScenes(SceneProvider provider) { provider_ = std::move(provider); }

 private:
  class Hooks;

  Services services_;
  std::unique_ptr<class ProgressStore> store_;
  std::unique_ptr<class AudioDevice> audio_;
  std::unique_ptr<class Phone> phone_;
  std::unique_ptr<class InputState> input_;
  std::unique_ptr<class ControllerLibrary> animators_;
  std::unique_ptr<SimulatedAdNetwork> ads_;
  std::unique_ptr<class FrameSource> frame_;
  std::unique_ptr<class ScenePhysics> physics_;
  std::unique_ptr<class SceneNavigation> navigation_;
  // Markers unregister from the UI when their scene goes, so it outlives every scene.
  std::unique_ptr<class UiSystem> ui_;
  std::unique_ptr<Hooks> hooks_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<struct Settings> settings_;
  std::string settingsError_;
  std::vector<std::function<void(InputState&)>> pendingInput_;
  std::vector<InputTap*> taps_;
  SceneProvider provider_;
};

// The assets folder: --assets, else beside the executable's build folder, else the source tree.
std::filesystem::path findAssets(const std::optional<std::filesystem::path>& given);

}  // namespace qv
