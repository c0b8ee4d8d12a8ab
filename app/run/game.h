#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/input_tap.h"
#include "platform/core/runtime.h"
#include "platform/core/services.h"
#include "platform/input/input_state.h"

namespace qv {

class SimulatedAdNetwork;
class GlContext;
class Button;
class GamepadControls;
class KeyboardControls;
class SdlDevices;
class FrameView;
struct WindowEvents;

struct GameOptions {
  // A script says when time moves and the ad network answers as in a headless run, so a script
  // gives the same result whether the frames are drawn or not. Without one the game runs in real
  // time on a network with a phone's habits and the interstitial frequency cap of the settings.
  bool scripted = true;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> assetsDir;
  // The ad network answers in real time as it does for a script: nothing fills, like a phone
  // without a connection. The browser page's ?ads=off, so its tests meet no random ad.
  bool adsOffline = false;
};

// Everything a running game owns: the services with their backends, the frame loop and the
// current scene. Scenes are read from assets/scenes/NAME.json.
//
// Given a display (a window or an offscreen surface) the game draws every frame and reads the
// devices; in a window the real sound, phone and devices serve. Without one nothing is drawn
// and the headless backends serve.
class Game {
 public:
  explicit Game(const GameOptions& options);
  Game(const GameOptions& options, std::unique_ptr<GlContext> display);
  ~Game();

  // Loads the first scene; returns the error of a scene that would not load.
  std::optional<std::string> start();

  // The real-time loop of a window: frames of the measured time (at most 0.1 s, so a stall
  // never fast-forwards the level) until the window closes or the game quits. Exit status. In
  // the browser the page's animation frames run the loop and this returns at once, so the game
  // must outlive the call.
  int runRealTime();

  Runtime& runtime() { return *runtime_; }
  Services& services() { return services_; }
  SimulatedAdNetwork& adNetwork() { return *ads_; }
  bool drawing() const { return display_ != nullptr; }
  // The window was closed (only a real window can be).
  bool windowClosed() const { return windowClosed_; }
  // The button the keyboard's focus is on, or nullptr.
  const Button* keyboardFocus() const;

  // Input from a script, applied at the start of the next frame as if it had just happened.
  void queueInput(std::function<void(InputState&)> event) {
    pendingInput_.push_back(std::move(event));
  }

  // The app went to the background (focus lost, minimised) or came back. Going away mutes the
  // sound and, while a level's countdown runs, pauses it through the level's own pause
  // control; coming back unmutes and leaves the pause panel up for the player.
  void wentAway();
  void cameBack();

  // Writes the frame last drawn as a PNG; the error when there is none.
  std::optional<std::string> captureFrame(const std::filesystem::path& path);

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

  void readDevices(float dt_s);
  void handleWindow(const WindowEvents& events);
  // While a full-screen ad is up the player's taps and keys go to it alone.
  void adOverlayInput();

  // Destroyed last: everything that draws needs the context.
  std::unique_ptr<GlContext> display_;
  Services services_;
  std::unique_ptr<class ProgressStore> store_;
  std::unique_ptr<class AudioDevice> audio_;
  std::unique_ptr<class Phone> phone_;
  std::unique_ptr<InputState> input_;
  std::unique_ptr<class ControllerLibrary> animators_;
  std::unique_ptr<SimulatedAdNetwork> ads_;
  std::unique_ptr<class FrameSource> frame_;
  std::unique_ptr<class ScenePhysics> physics_;
  std::unique_ptr<class SceneNavigation> navigation_;
  // Markers unregister from the UI when their scene goes, so it outlives every scene.
  std::unique_ptr<class UiSystem> ui_;
  std::unique_ptr<SdlDevices> devices_;
  std::unique_ptr<GamepadControls> gamepad_;
  std::unique_ptr<KeyboardControls> keyboard_;
  std::unique_ptr<class ListenerFollow> listener_;
  std::unique_ptr<FrameView> view_;
  std::unique_ptr<Hooks> hooks_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<struct Settings> settings_;
  std::string settingsError_;
  std::string displayError_;
  std::vector<std::function<void(InputState&)>> pendingInput_;
  std::vector<std::uint8_t> capturePixels_;
  bool realTime_ = false;
  bool overlayUp_ = false;
  bool presentPending_ = false;
  bool windowClosed_ = false;
  std::uint64_t framesDrawn_ = 0;
  std::vector<InputTap*> taps_;
  // This frame's button events from the taps, between the input step and the scene's turn.
  std::array<ButtonEvent, FrameInput::kMaxButtonEvents> tappedButtons_{};
  std::size_t tappedButtonCount_ = 0;
  SceneProvider provider_;
};

// The assets folder: --assets, else beside the executable's build folder, else the source tree.
std::filesystem::path findAssets(const std::optional<std::filesystem::path>& given);

}  // namespace qv
