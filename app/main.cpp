#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "console.h"
#include "game.h"
#include "platform/gfx/gl_context.h"

namespace {

// The command line: how the game is shown and what drives it.
struct CommandLine {
  bool headless = false;
  bool offscreen = false;
  bool fullscreen = false;
  std::string size = "1280x720";
  std::string script;
  std::string dataDir;
  std::string assetsDir;
};

void describe(CLI::App& cli, CommandLine& line) {
  cli.add_flag("--headless", line.headless, "Run without drawing, driven by a console script");
  cli.add_flag("--offscreen", line.offscreen,
               "Draw every frame with no display (tests, screenshots)");
  cli.add_flag("--fullscreen", line.fullscreen, "Open the window full screen (F11 toggles)");
  cli.add_option("--size", line.size, "Window or offscreen size in pixels, WxH");
  cli.add_option("--script", line.script, "Console script to run (- for standard input)");
  cli.add_option("--data-dir", line.dataDir, "Folder of the progress store and screenshots");
  cli.add_option("--assets", line.assetsDir, "Folder of the game's assets");
}

bool parseSize(const std::string& text, int& width, int& height) {
  char x = 0;
  char rest = 0;
  return std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) == 3 &&
         (x == 'x' || x == 'X') && width >= 16 && height >= 16 && width <= 16384 && height <= 16384;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Quorvane"};
  CommandLine line;
  describe(cli, line);
  CLI11_PARSE(cli, argc, argv);

  if (line.headless && line.offscreen) {
    std::fprintf(stderr, "--headless and --offscreen cannot be used together\n");
    return 2;
  }
  qv::GlContextOptions display;
  if (!parseSize(line.size, display.width, display.height)) {
    std::fprintf(stderr, "--size %s: expected WIDTHxHEIGHT, such as 1280x720\n", line.size.c_str());
    return 2;
  }
  display.mode = line.offscreen ? qv::DisplayMode::Offscreen : qv::DisplayMode::Window;
  display.fullscreen = line.fullscreen && !line.offscreen;

  qv::GameOptions options;
  if (!line.dataDir.empty()) options.dataDir = line.dataDir;
  if (!line.assetsDir.empty()) options.assetsDir = line.assetsDir;
  options.scripted = line.headless || line.offscreen || !line.script.empty();

  std::unique_ptr<qv::GlContext> context;
  if (!line.headless) {
    std::string error;
    context = qv::GlContext::create(display, error);
    if (!context) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }
  qv::Game game(options, std::move(context));
  if (!options.scripted) return game.runRealTime();

  qv::Console console(game, std::cout);
  if (line.script.empty() || line.script == "-") return console.run(std::cin, "stdin");
  std::ifstream in(line.script);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", line.script.c_str());
    return 2;
  }
  return console.run(in, line.script);
}
