#include "run/game.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "base/vocabulary.h"
#include "input/gamepad_controls.h"
#include "input/keyboard_controls.h"
#include "level/game_manager.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/animation/controller_library.h"
#include "platform/audio/sdl_mixer_audio.h"
#include "platform/audio/silent_audio.h"
#include "platform/capture/headless_frame.h"
#include "platform/capture/png_writer.h"
#include "platform/capture/screen_capture.h"
#include "platform/core/log.h"
#include "platform/core/outside_text.h"
#include "platform/core/scene_loader.h"
#include "platform/core/settings.h"
#include "platform/engine/engine_frame.h"
#include "platform/engine/register_platform.h"
#include "platform/gfx/frame_loop.h"
#include "platform/gfx/gl_context.h"
#include "platform/input/sdl_devices.h"
#include "platform/phone/device_phone.h"
#include "platform/phone/headless_phone.h"
#include "platform/scene_navigation/scene_navigation.h"
#include "platform/scene_physics/scene_physics.h"
#include "platform/store/data_dir.h"
#include "platform/store/open_store.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "platform/ui_render/ad_layout.h"
#include "run/register_game.h"
#include "view/frame_view.h"
#include "view/listener_follow.h"

namespace qv {

namespace fs = std::filesystem;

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

// The app's share of the frame around the engine's: the devices, scripted input and the input
// taps, a full-screen ad's modality, and drawing.
class Game::Hooks final : public EngineFrame {
 public:
  explicit Hooks(Game& game) : EngineFrame(game.services_), game_(game) {}

  void readInput() override {
    if (game_.devices_) game_.readDevices(game_.runtime_->clock().deltaTime_s);
    for (auto& event : game_.pendingInput_) event(*game_.input_);
    game_.pendingInput_.clear();
    if (!game_.taps_.empty()) tapInput();
  }
  void adEventsDelivered() override { game_.adOverlayInput(); }
  // A full-screen ad is modal: while it is up the scene's controls hear nothing.
  void deliverInput(Scene& scene) override {
    if (game_.overlayUp_) {
      game_.tappedButtonCount_ = 0;
      return;
    }
    pressTappedButtons();
    EngineFrame::deliverInput(scene);
  }
  void draw(Scene& scene) override {
    game_.listener_->update(*game_.audio_);
    if (game_.display_ && game_.display_->windowGone()) return;
    if (!game_.display_) {
      // Without a window nothing is drawn, but the layout still places every control for
      // pointers.
      game_.ui_->layout(scene);
      return;
    }
    // A scripted frame is shown just before the next one is drawn, so the back buffer still
    // holds the frame last drawn when the script asks for a capture.
    if (game_.presentPending_) game_.display_->present();
    game_.presentPending_ = false;
    game_.ui_->layout(scene);
    game_.view_->setFocusRing(game_.keyboard_->ringed());
    game_.view_->draw(scene);
    ++game_.framesDrawn_;
  }
  void endFrame(Scene&) override {
    if (!game_.display_ || game_.display_->windowGone()) return;
    if (game_.realTime_) {
      game_.display_->present();
    } else {
      game_.presentPending_ = true;
    }
  }
  void tapInput() {
    FrameInput frame{*game_.input_, *game_.ui_, *game_.runtime_};
    for (InputTap* tap : game_.taps_) tap->frameInput(frame);
    game_.tappedButtons_ = frame.buttons;
    game_.tappedButtonCount_ = frame.buttonCount;
  }
  // The taps' button events reach the scene with the pointers, once a newly loaded scene has
  // started, so no handler meets a component before its start step.
  void pressTappedButtons() {
    for (std::size_t i = 0; i < game_.tappedButtonCount_; ++i) {
      Button* button = game_.tappedButtons_[i].button.get();
      if (!button) continue;
      const ButtonEvent::Kind kind = game_.tappedButtons_[i].kind;
      if (kind != ButtonEvent::Kind::Release) button->pointerDown();
      if (kind != ButtonEvent::Kind::Press) button->pointerUp(true);
    }
    game_.tappedButtonCount_ = 0;
  }

  void sceneUnloading(Scene& scene) override {
    EngineFrame::sceneUnloading(scene);
    // A medium rectangle is part of its screen's panel: left up, it would float over the next
    // scene with no panel around it and no control to close it.
    game_.ads_->hideAllMRecs();
    game_.gamepad_->sceneUnloading();
    game_.keyboard_->sceneUnloading();
    game_.listener_->sceneUnloading();
  }
  void sceneLoaded(Scene& scene) override {
    EngineFrame::sceneLoaded(scene);
    game_.ads_->resetLoadCounts();
    game_.gamepad_->sceneLoaded(scene);
    game_.keyboard_->sceneLoaded(scene);
    game_.listener_->sceneLoaded(scene);
  }

 private:
  Game& game_;
};

Game::Game(const GameOptions& options) : Game(options, nullptr) {}

Game::Game(const GameOptions& options, std::unique_ptr<GlContext> display)
    : display_(std::move(display)) {
  registerPlatformComponents();
  registerGameComponents();

  services_.assetsDir = findAssets(options.assetsDir);
  services_.dataDir = options.dataDir.value_or(defaultDataDir());
  const bool window = display_ && display_->mode() == DisplayMode::Window;
  realTime_ = window && !options.scripted;

  if (auto loaded = loadSettings(services_.assetsDir / "settings.json",
                                 services_.dataDir / "settings.json", settingsError_)) {
    settings_ = std::make_unique<Settings>(std::move(*loaded));
    services_.settings = settings_.get();
  }

  StoreOpenResult opened = openProgressStore(services_.dataDir);
  if (!opened.warning.empty()) std::fprintf(stderr, "%s\n", opened.warning.c_str());
  store_ = std::move(opened.store);
  if (window) {
    audio_ = std::make_unique<SdlMixerAudio>();
    phone_ = makeDevicePhone();
  } else {
    audio_ = std::make_unique<SilentAudio>();
    phone_ = std::make_unique<HeadlessPhone>();
  }
  input_ = std::make_unique<InputState>();
  animators_ = std::make_unique<ControllerLibrary>(services_.assetsDir / "animators");
  AdNetworkConfig network = options.scripted || options.adsOffline
                                ? AdNetworkConfig::headless()
                                : AdNetworkConfig::desktop(std::random_device{}());
  // A script (or the bot) says itself when ads fill, so the frequency cap stays off there unless
  // the data folder's settings ask for it; the window plays under the shipped cap.
  if (settings_ && (!options.scripted || settings_->userSetsInterstitialCap)) {
    network.interstitialCap = {settings_->interstitialFirstAfterLevels,
                               settings_->interstitialMinIntervalSeconds};
  }
  ads_ = std::make_unique<SimulatedAdNetwork>(network);
  ads_->setLevelsEnded(store_->getInt(keys::kLevelsEnded));
  if (display_) {
    frame_ = std::make_unique<GlFrameSource>(*display_);
  } else {
    frame_ = std::make_unique<HeadlessFrame>();
  }
  physics_ = std::make_unique<ScenePhysics>();
  navigation_ = std::make_unique<SceneNavigation>(services_.dataDir / "navcache");
  ui_ = std::make_unique<UiSystem>();
  gamepad_ = std::make_unique<GamepadControls>();
  keyboard_ = std::make_unique<KeyboardControls>(*gamepad_);
  // First of the taps, so a recorder sees the button events the pad and the keyboard make.
  taps_.push_back(gamepad_.get());
  taps_.push_back(keyboard_.get());
  listener_ = std::make_unique<ListenerFollow>();
  if (options.screen_px) ui_->setScreenSize(*options.screen_px);
  if (display_) {
    devices_ = std::make_unique<SdlDevices>(display_->window());
    gamepad_->setPad(&devices_->gamepad());
    view_ = FrameView::create(*display_, *ui_, *ads_, services_.assetsDir, displayError_);
    ui_->setScreenSize(
        {static_cast<float>(display_->width()), static_cast<float>(display_->height())});
  }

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

  hooks_ = std::make_unique<Hooks>(*this);
  runtime_ = std::make_unique<Runtime>(
      [this](const std::string& name, const Clock& clock,
             std::string& error) -> std::unique_ptr<Scene> {
        if (provider_) {
          if (std::unique_ptr<Scene> built = provider_(name)) return built;
        }
        const fs::path file = services_.assetsDir / "scenes" / (name + ".json");
        // A name the file system cannot hold (too long, say) is as unknown as any other.
        std::error_code ec;
        if (name.empty() || name.find_first_of(std::string_view("/\0", 2)) != std::string::npos ||
            !fs::is_regular_file(file, ec)) {
          error = "no scene named \"" + echoText(name) + "\" in " +
                  (services_.assetsDir / "scenes").string();
          return nullptr;
        }
        return loadSceneFile(file, name, clock, &services_, error);
      },
      *hooks_);
  services_.runtime = runtime_.get();
}

const Button* Game::keyboardFocus() const {
  return keyboard_->focused();
}

void Game::removeInputTap(InputTap& tap) {
  std::erase(taps_, &tap);
}

bool FrameInput::add(Button& button, ButtonEvent::Kind kind) {
  if (buttonCount == kMaxButtonEvents) return false;
  buttons[buttonCount++] = {Ref<Button>(&button), kind};
  return true;
}

Game::~Game() {
  runtime_.reset();
}

std::optional<std::string> Game::start() {
  if (!settings_) return settingsError_;
  if (display_ && !view_) return displayError_;
  runtime_->requestLoad(firstScene());
  return runtime_->applyPendingLoad();
}

int Game::runRealTime() {
  if (auto error = start()) {
    std::fprintf(stderr, "%s\n", error->c_str());
    return 1;
  }
  return runRealTimeLoop([this](float dt_s) -> std::optional<int> {
    if (windowClosed_ || (display_ && display_->windowGone()) || phone_->quitRequested()) return 0;
    if (auto error = runtime_->frame(dt_s)) {
      std::fprintf(stderr, "%s\n", error->c_str());
      return 1;
    }
    return std::nullopt;
  });
}

void Game::readDevices(float dt_s) {
  display_->refreshSize();
  ui_->setScreenSize(
      {static_cast<float>(display_->width()), static_cast<float>(display_->height())});
  handleWindow(devices_->poll(*input_, realTime_));
  if (!realTime_) return;
  input_->setJoystick(devices_->steering());
  if (overlayUp_) return;
  if (const auto cursor = gamepad_->apply(devices_->gamepad(), *ui_, *input_, dt_s)) {
    devices_->warpCursor(*cursor);
  }
}

// A scripted run only listens for the window's close: whatever else happens to the window, the
// script's results stay those of every other mode.
void Game::handleWindow(const WindowEvents& events) {
  if (events.quit || display_->windowGone()) windowClosed_ = true;
  if (!realTime_) return;
  if (events.wentAway) wentAway();
  if (events.cameBack) cameBack();
  if (events.toggleFullscreen) display_->setFullscreen(!display_->fullscreen());
}

void Game::wentAway() {
  audio_->setMuted(true);
  Scene* scene = runtime_->scene();
  GameManager* level = scene ? scene->find<GameManager>() : nullptr;
  if (level && level->timecheck) level->PauseManu();
}

void Game::cameBack() {
  audio_->setMuted(false);
}

void Game::adOverlayInput() {
  const bool up = ads_->showing().has_value();
  if (up && !overlayUp_) {
    // What the player held goes without a click, so a finger on a button under the ad does
    // not fire it when the ad goes.
    ui_->cancelPointers();
    gamepad_->cancel();
    keyboard_->cancel();
  }
  overlayUp_ = up;
  if (up) {
    const double now_s = runtime_->clock().time_s;
    const ScreenRect close = overlayCloseRect(ui_->screenSize());
    bool closing = ads_->closable(now_s) && input_->deviceKey(Key::Back).pressed;
    if (devices_ && ads_->closable(now_s)) {
      const GamepadState& pad = devices_->gamepad();
      closing = closing || pad.button(PadButton::A).pressed || pad.button(PadButton::B).pressed;
    }
    for (std::size_t p = 0; p < kMaxPointers && !closing; ++p) {
      const PointerState& pointer = input_->devicePointer(p);
      if (!pointer.button.pressed) continue;
      if (close.contains(ui_->toScreen(pointer.position_px))) {
        closing = ads_->closable(now_s);
      } else {
        const ShownAd shown = *ads_->showing();
        ads_->click(shown.format, shown.adUnitId);
      }
    }
    if (closing) ads_->closeShown();
  }
  input_->setBlocked(up);
}

std::optional<std::string> Game::captureFrame(const fs::path& path) {
  if (!display_) return "capture needs drawn frames: run with --offscreen or in a window";
  if (framesDrawn_ == 0) return "capture: no frame has been drawn yet";
  if (auto why = notReplaceable(path)) return echoText(path.string()) + ": " + *why;
  if (!captureToPng(*frame_, path, capturePixels_)) return path.string() + ": cannot be written";
  return std::nullopt;
}

}  // namespace qv
