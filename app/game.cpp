/*
 * Builds the game's services, publishes them as plain pointers in one Services struct, and
 * connects them to the frame loop through Hooks. The constructor only assembles; start loads the
 * first scene. Each frame, Hooks applies queued input, lets the taps add button events, then pumps
 * the ads; scene changes reach the ads, UI, physics and navigation the same way.
 */
#include "game.h"

#include <cstdio>

#include "platform/ads/simulated_ad_network.h"
#include "platform/animation/controller_library.h"
#include "platform/audio/silent_audio.h"
#include "platform/capture/headless_frame.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/engine/register_platform.h"
#include "platform/engine/settings.h"
#include "platform/input/input_state.h"
#include "platform/phone/headless_phone.h"
#include "platform/scene_navigation/scene_navigation.h"
#include "platform/scene_physics/scene_physics.h"
#include "platform/store/data_dir.h"
#include "platform/store/open_store.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "register_game.h"

namespace qv {

namespace fs = std::filesystem;

// A given path is returned unchecked. Otherwise a candidate counts only if it holds a scenes
// folder: for /a/build/bin/game, /a/build/bin/assets is tried and then /a/build/assets. If neither
// fits, or the link cannot be read, the path compiled in is used.
fs::path findAssets(const std::optional<fs::path>& given) {
  if (given) return *given;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const fs::path& candidate :
         {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"}) {
      if (fs::is_directory(candidate / "scenes", ec)) return candidate;
    }
  }
  return QV_SOURCE_ASSETS;
}

// The frame loop's calls into the services, in the places the frame order gives them.
class Game::Hooks final : public FrameHooks {
 public:
  explicit Hooks(Game& game) : game_(game) {}

  void beginFrame() override {
    game_.input_->beginFrame();
    // Queued events run after the input's own beginFrame and before the taps, so a tap sees
    // scripted input in the frame that applies it.
    for (auto& event : game_.pendingInput_) event(*game_.input_);
    game_.pendingInput_.clear();
    if (!game_.taps_.empty()) tapInput();
    // Ad events arrive with the frame's input, so a load asked for during a frame is answered
    // at the start of the next one.
    game_.ads_->pump(game_.runtime_->clock().time_s);
  }
  void deliverInput(Scene& scene) override { game_.ui_->pointerEvents(scene, *game_.input_); }
  // Without a window nothing is drawn, but the layout still places every control for pointers.
  void draw(Scene& scene) override { game_.ui_->layout(scene); }
  // Collects the button events of all taps first and applies them afterwards in the order added.
  // The taps share one FrameInput, so a later tap can see what an earlier one added.
  void tapInput() {
    FrameInput frame{*game_.input_, *game_.ui_, *game_.runtime_};
    for (InputTap* tap : game_.taps_) tap->frameInput(frame);
    for (std::size_t i = 0; i < frame.buttonCount; ++i) {
      // The handle may have gone empty by now; its event is then dropped.
      Button* button = frame.buttons[i].button.get();
      if (!button) continue;
      const ButtonEvent::Kind kind = frame.buttons[i].kind;
      // A press runs only pointerDown, a release only pointerUp, and a click passes both tests and
      // runs the two in order.
      if (kind != ButtonEvent::Kind::Release) button->pointerDown();
      if (kind != ButtonEvent::Kind::Press) button->pointerUp(true);
    }
  }

  void sceneUnloading(Scene&) override {
    // Uses the serial that sceneLoaded set for this scene, so this has to run before the next
    // scene raises it.
    game_.ads_->unsubscribeAll(AdOwner{game_.services_.sceneSerial});
    game_.ui_->forgetScene();
  }
  void stepWorld(Scene& scene, float dt_s) override { game_.physics_->stepWorld(scene, dt_s); }
  void afterFrameUpdates(Scene& scene) override {
    game_.navigation_->update(scene.clock().deltaTime_s);
  }
  void sceneLoaded(Scene& scene) override {
    // Gives the new scene its own serial, under which its ad subscriptions are dropped when it
    // unloads.
    ++game_.services_.sceneSerial;
    game_.ads_->resetLoadCounts();
    game_.physics_->sceneLoading(scene);
    game_.navigation_->sceneLoading(scene);
  }

 private:
  Game& game_;
};

Game::Game(const GameOptions& options) {
  registerPlatformComponents();
  registerGameComponents();

  services_.assetsDir = findAssets(options.assetsDir);
  services_.dataDir = options.dataDir.value_or(defaultDataDir());

  // When the settings do not load, construction still completes with settings_ null and the reason
  // kept in settingsError_, which start returns.
  if (auto loaded = loadSettings(services_.assetsDir / "settings.json",
                                 services_.dataDir / "settings.json", settingsError_)) {
    settings_ = std::make_unique<Settings>(std::move(*loaded));
    services_.settings = settings_.get();
  }

  StoreOpenResult opened = openProgressStore(services_.dataDir);
  // A warning is printed but does not stop the start; whatever store was opened is used.
  if (!opened.warning.empty()) std::fprintf(stderr, "%s\n", opened.warning.c_str());
  store_ = std::move(opened.store);
  audio_ = std::make_unique<SilentAudio>();
  phone_ = std::make_unique<HeadlessPhone>();
  input_ = std::make_unique<InputState>();
  animators_ = std::make_unique<ControllerLibrary>(services_.assetsDir / "animators");
  ads_ = std::make_unique<SimulatedAdNetwork>(AdNetworkConfig::headless());
  frame_ = std::make_unique<HeadlessFrame>();
  physics_ = std::make_unique<ScenePhysics>();
  navigation_ = std::make_unique<SceneNavigation>(services_.dataDir / "navcache");
  ui_ = std::make_unique<UiSystem>();

  // These pointers do not own anything; the unique_ptr members above must stay in place for as
  // long as a scene can use them.
  services_.store = store_.get();
  services_.audio = audio_.get();
  services_.phone = phone_.get();
  services_.input = input_.get();
  services_.animators = animators_.get();
  services_.ads = ads_.get();
  services_.frame = frame_.get();
  services_.physics = physics_.get();
  services_.navigation = navigation_.get();
  services_.ui = ui_.get();

  // The runtime holds a reference to the hooks, so they are made first. Both the hooks and the
  // load function below refer back to this Game, which therefore has to stay at one address.
  hooks_ = std::make_unique<Hooks>(*this);
  runtime_ = std::make_unique<Runtime>(
      [this](const std::string& name, const Clock& clock,
             std::string& error) -> std::unique_ptr<Scene> {
        // The provider is looked up at each load, so one set after construction still takes
        // effect.
        if (provider_) {
          if (std::unique_ptr<Scene> built = provider_(name)) return built;
        }
        const fs::path file = services_.assetsDir / "scenes" / (name + ".json");
        // A name the file system cannot hold (too long, say) is as unknown as any other.
        std::error_code ec;
        // A name with a slash could lead out of the scenes folder, and one with a zero byte would
        // be cut short as a path. The explicit length 2 keeps that zero byte in the search set.
        if (name.empty() || name.find_first_of(std::string_view("/\0", 2)) != std::string::npos ||
            !fs::is_regular_file(file, ec)) {
          error = "no scene named \"" + name + "\" in " + (services_.assetsDir / "scenes").string();
          return nullptr;
        }
        return loadSceneFile(file, name, clock, &services_, error);
      },
      *hooks_);
  services_.runtime = runtime_.get();
}

// Removing a tap that was not added does nothing.
void Game::removeInputTap(InputTap& tap) {
  std::erase(taps_, &tap);
}

// Returns false and drops the event once the list is full, so a caller must not assume that its
// press took place.
bool FrameInput::add(Button& button, ButtonEvent::Kind kind) {
  if (buttonCount == kMaxButtonEvents) return false;
  buttons[buttonCount++] = {Ref<Button>(&button), kind};
  return true;
}

Game::~Game() {
  // The runtime goes first, while the services and settings are still alive. Left to member order,
  // settings_, taps_ and provider_ would be destroyed before it, as they are declared after it.
  runtime_.reset();
}

std::optional<std::string> Game::start() {
  if (!settings_) return settingsError_;
  // The request alone loads nothing; applyPendingLoad carries it out and hands back its error.
  runtime_->requestLoad(firstScene());
  return runtime_->applyPendingLoad();
}

}  // namespace qv
