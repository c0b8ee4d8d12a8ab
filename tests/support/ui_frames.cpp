/*
 * Takes a game to a named screen and turns that screen into pixels without a window. The table
 * pairs each screen with a console script; runScript plays a script on a game, and UiFrames then
 * draws whatever scene the game is left in. Drawing and reading are separate steps: draw renders
 * into the offscreen context, read fetches and flips the pixels, and save writes what read
 * returns, so draw has to come first. The context, models and renderers belong to UiFrames and not
 * to the game, so one instance can draw several games in turn.
 */
#include "support/ui_frames.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/ads/simulated_ad_network.h"
#include "platform/capture/png_writer.h"
#include "platform/core/services.h"
#include "platform/ui/ui_system.h"
#include "run/console.h"

namespace qv::test {

// clang-format off
const std::array<ScreenState, 22> kScreenStates = {{
  {"Splash", "start", "scene.load Splash\nframes 2\n"},
  {"Loading", "counting", "scene.load Loading\nseconds 2.5\n"},
  {"Mainmenu", "buttons", "scene.load Mainmenu\nseconds 2.5\n"},
  {"Mainmenu", "rateus", "ads mrec ready\nscene.load Mainmenu\nseconds 2.5\ncall Mainmenu.RateusExit\nframes 3\n"},
  {"Mainmenu", "exit", "ads mrec ready\nscene.load Mainmenu\nseconds 2.5\ncall Mainmenu.RateusExit\ncall Mainmenu.RateusNo\nframes 3\n"},
  {"Mainmenu", "interstitial", "ads interstitial ready\nscene.load Mainmenu\nseconds 2.5\ncall Mainmenu.Play\nframes 3\n"},
  {"InAppurchase", "browse", "ads banner ready\nscene.load InAppurchase\nframes 3\n"},
  {"InAppurchase", "locked", "ads banner ready\nscene.load InAppurchase\nframes 2\ncall InAppurchase.NextPlayer\nframes 2\n"},
  {"InAppurchase", "confirm", "prefs.set TotalScore 5000\nads banner ready\nads mrec ready\nscene.load InAppurchase\nframes 2\ncall InAppurchase.NextPlayer\ncall InAppurchase.UnLock\nframes 3\n"},
  {"InAppurchase", "videooffer", "ads banner ready\nads mrec ready\nscene.load InAppurchase\nframes 2\ncall InAppurchase.NextPlayer\ncall InAppurchase.UnLock\nframes 3\n"},
  {"InAppurchase", "novideo", "ads banner ready\nads mrec ready\nscene.load InAppurchase\nframes 2\ncall InAppurchase.NextPlayer\ncall InAppurchase.UnLock\ncall InAppurchase.WatchVideo\nframes 3\n"},
  {"InAppurchase", "rewarded", "ads rewarded ready\nscene.load InAppurchase\nframes 2\ncall InAppurchase.NextPlayer\ncall InAppurchase.UnLock\nframes 3\ncall InAppurchase.WatchVideo\nframes 3\n"},
  {"LevelSelection", "levels", "prefs.set SavedLevel 3\nscene.load LevelSelection\nframes 3\n"},
  {"MainScene", "instruction", "ads banner ready\nscene.load MainScene\nseconds 2.5\n"},
  {"MainScene", "play", "ads banner ready\nscene.load MainScene\nseconds 2.5\ncall GameManager.StartOk\nseconds 1\n"},
  {"MainScene", "pause", "ads banner ready\nads mrec ready\nscene.load MainScene\nseconds 2.5\ncall GameManager.StartOk\nseconds 1\ncall GameManager.PauseManu\nseconds 1\n"},
  {"MainScene", "success", "ads banner ready\nads mrec ready\nscene.load MainScene\nseconds 2.5\ncall GameManager.StartOk\nseconds 1\nset PlayerCollision.isEating true\ncall PlayerButton.Eating\nseconds 2.5\n"},
  {"MainScene", "fail", "ads banner ready\nads mrec ready\nscene.load MainScene\nseconds 2.5\ncall GameManager.StartOk\nset GameManager.timer 1.5\nseconds 2.5\n"},
  {"MainScene", "skip", "global.set GameManager.skip 2\nads banner ready\nads mrec ready\nscene.load MainScene\nseconds 2.5\ncall GameManager.StartOk\nset GameManager.timer 1.5\nseconds 2.5\n"},
  {"MainScene", "video", "global.set GameManager.skip 2\nads banner ready\nads mrec ready\nscene.load MainScene\nseconds 2.5\ncall GameManager.StartOk\nset GameManager.timer 1.5\nseconds 2.5\ncall GameManager.Skiplevel\nframes 3\n"},
  {"MainScene", "videonot", "global.set GameManager.skip 2\nads banner ready\nads mrec ready\nscene.load MainScene\nseconds 2.5\ncall GameManager.StartOk\nset GameManager.timer 1.5\nseconds 2.5\ncall GameManager.Skiplevel\ncall GameManager.No_Video\nframes 3\n"},
  {"MainScene", "water", "ads banner ready\nscene.load MainScene\nseconds 2.5\ncall GameManager.StartOk\nseconds 1\nset PlayerCollision.isWaterTrigger true\nframes 2\n"},
}};
// clang-format on

const ScreenState* findScreenState(std::string_view scene, std::string_view name) {
  for (const ScreenState& s : kScreenStates) {
    // An empty name matches the first row of the scene, so the order of the table decides the
    // default: "MainScene" without a name gives "instruction". An unknown pair falls through to
    // null.
    if (s.scene == scene && (name.empty() || s.name == name)) return &s;
  }
  return nullptr;
}

bool runScript(Game& game, std::string_view script, std::string& output) {
  std::ostringstream out;
  std::istringstream in{std::string(script)};
  Console console(game, out);
  const int code = console.run(in, "screen state");
  // Filled on success as well as on failure, replacing whatever the caller's string held.
  output = out.str();
  return code == 0;
}

UiFrames& UiFrames::ofTestProgram(glm::ivec2 size_px) {
  // The initialiser runs once, so only the size of the first call counts: after a call with
  // 640x480, a call with 1920x1080 still returns the 640x480 frames.
  static const std::unique_ptr<UiFrames> frames = [size_px] {
    const char* root = std::getenv("QV_SOURCE_DIR");
    std::string error = root ? "" : "QV_SOURCE_DIR is not set: run through ctest";
    // Without the variable, create is skipped and the message set above stays in place, so both
    // kinds of failure meet in the one check below.
    auto made = root ? create(size_px, std::filesystem::path(root) / "assets", error) : nullptr;
    if (!made) {
      std::fprintf(stderr, "offscreen frames: %s\n", error.c_str());
      // The function returns a reference and so has no way to hand a failure back to its caller.
      std::abort();
    }
    return made;
  }();
  return *frames;
}

// Builds the parts in the order they depend on each other: context, model library, 3D renderer, UI
// renderer. On a failure it returns null with the reason in `error`, and the parts already made
// are released with `frames`.
std::unique_ptr<UiFrames> UiFrames::create(glm::ivec2 size_px, const std::filesystem::path& assets,
                                           std::string& error) {
  auto frames = std::unique_ptr<UiFrames>(new UiFrames());
  frames->context_ = GlContext::create(
      {.mode = DisplayMode::Offscreen, .width = size_px.x, .height = size_px.y, .vsync = false},
      error);
  if (!frames->context_) return nullptr;
  frames->models_ = std::make_unique<ModelLibrary>(assets / "models");
  frames->world_ = std::make_unique<Renderer>(*frames->context_, *frames->models_);
  frames->renderer_ =
      UiRenderer::create(*frames->context_, UiRendererOptions::inAssets(assets), error);
  if (!frames->renderer_) return nullptr;
  // The callback keeps a plain pointer to the 3D renderer. That object lives on the heap, so
  // returning `frames` doesn't move it, and renderer_ is declared after world_, so the holder of
  // the callback is destroyed first.
  Renderer* world = frames->world_.get();
  frames->renderer_->setPictureSource(
      [world](std::string_view model, int sizePx) { return world->thumbnail(model, sizePx); });
  frames->renderer_->setTransitions(false);
  return frames;
}

void UiFrames::draw(Game& game) {
  Scene* scene = game.runtime().scene();
  // With no current scene nothing is drawn, and the context keeps what it held.
  if (!scene) return;
  UiSystem& ui = *game.services().ui;
  // The UI system belongs to the game, so the size of this context is set again on each draw, and
  // before the layout that follows it.
  ui.setScreenSize({static_cast<float>(context_->width()), static_cast<float>(context_->height())});
  ui.layout(*scene);
  // The world goes first because the UI pass is handed the minimap texture and the view projection
  // that the 3D renderer holds after this call.
  world_->drawWorld(*scene, &ui);
  renderer_->draw(*scene, ui, game.adNetwork(),
                  {world_->minimapTexture(), world_->minimapSize(), world_->mainViewProjection()});
}

// Returns a reference to a member buffer that the next read or save overwrites; copy it to compare
// two frames.
const std::vector<std::uint8_t>& UiFrames::read() {
  GlFrameSource source(*context_);
  source.readPixels(pixels_);
  // Bytes in a row, four for each RGBA pixel, not a count of pixels.
  const auto w = static_cast<std::size_t>(context_->width()) * 4;
  const auto h = static_cast<std::size_t>(context_->height());
  flipped_.resize(pixels_.size());
  for (std::size_t y = 0; y < h; ++y) {
    // OpenGL delivers the bottom row first, so row y comes from row h - 1 - y: with three rows,
    // output row 0 is copied from source row 2, row 1 from row 1 and row 2 from row 0.
    std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * w), w,
                flipped_.begin() + static_cast<std::ptrdiff_t>(y * w));
  }
  return flipped_;
}

bool UiFrames::save(const std::filesystem::path& png) {
  const auto& rgba = read();
  return writePng(png, context_->width(), context_->height(), rgba.data(), false);
}

}  // namespace qv::test
