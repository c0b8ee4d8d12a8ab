// The game on a phone's browser: the page's canvas is the window, the progress store sits in
// the folder the page keeps in IndexedDB, the assets are the page's preloaded files, and the
// page's animation frames run the loop.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/gfx/gl_context.h"
#include "run/game.h"
#include "web/page_queries.h"

namespace {

// Both folders are laid out by the page's shell before the game starts (app/web/page/shell.html,
// progress.js).
constexpr const char* kProgressFolder = "/progress";
constexpr const char* kAssetsFolder = "/assets";

}  // namespace

int main() {
  qv::GlContextOptions display;
  display.mode = qv::DisplayMode::Window;
  std::string error;
  std::unique_ptr<qv::GlContext> context = qv::GlContext::create(display, error);
  if (!context) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  qv::GameOptions options;
  options.scripted = false;
  options.dataDir = kProgressFolder;
  options.assetsDir = kAssetsFolder;
  options.adsOffline = EM_ASM_INT({ return Module.adsOffline ? 1 : 0; });
  // Lives as long as the page: the loop goes on after main returns.
  auto* game = new qv::Game(options, std::move(context));
  qv::inspectFromPage(*game);
  return game->runRealTime();
}
