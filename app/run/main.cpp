#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "bot/autoplay_run.h"
#include "bot/replay.h"
#include "bot/replay_file.h"
#include "platform/gfx/gl_context.h"
#include "run/console.h"
#include "run/game.h"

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
  bool autoplay = false;
  qv::AutoplayOptions play;
  std::string skill = "expert";
  std::string record;
  std::string replay;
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
  cli.add_flag("--autoplay", line.autoplay, "Let the bot play --level with --animal");
  cli.add_option("--level", line.play.level, "Autoplay: the level, 0 to 9");
  cli.add_option("--animal", line.play.animal, "Autoplay: the animal, 0 to 3");
  cli.add_option("--seed", line.play.seed, "Autoplay: varies the bot's choices");
  cli.add_option("--skill", line.skill,
                 "Autoplay: expert (sees everything at once) or casual (plays as a person)");
  cli.add_flag("--csv", line.play.csv, "Autoplay: print the result as a row of the balance report");
  cli.add_option("--record", line.record, "Write the run's input to FILE for --replay");
  cli.add_option("--replay", line.replay,
                 "Play a recorded run back and print its final state's hash");
}

bool parseSize(const std::string& text, int& width, int& height) {
  char x = 0;
  char rest = 0;
  return std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) == 3 &&
         (x == 'x' || x == 'X') && width >= 16 && height >= 16 && width <= 16384 && height <= 16384;
}

// A bot or a replay plays headless on a store of its own unless told otherwise.
int runBotOrReplay(const CommandLine& line) {
  qv::RunFolder folder;
  qv::GameOptions options;
  options.dataDir = line.dataDir.empty() || !line.replay.empty()
                        ? folder.path()
                        : std::filesystem::path(line.dataDir);
  if (!line.assetsDir.empty()) options.assetsDir = line.assetsDir;
  qv::Game game(options);
  if (!line.replay.empty()) {
    std::ifstream in(line.replay);
    if (!in) {
      std::fprintf(stderr, "%s: cannot be read\n", line.replay.c_str());
      return 2;
    }
    std::string error;
    const auto recorded = qv::readReplay(in, line.replay, error);
    if (!recorded) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    return qv::runReplay(game, *recorded, std::cout);
  }
  qv::AutoplayOptions play = line.play;
  if (const auto skill = qv::skillNamed(line.skill)) {
    play.skill = *skill;
  } else {
    std::fprintf(stderr, "--skill %s: expected expert or casual\n", line.skill.c_str());
    return 2;
  }
  if (!line.record.empty()) play.record = line.record;
  return qv::runAutoplay(game, play, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Quorvane"};
  CommandLine line;
  describe(cli, line);
  CLI11_PARSE(cli, argc, argv);

  if (!line.replay.empty() || line.autoplay) return runBotOrReplay(line);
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
  std::optional<qv::SessionRecording> recording;
  if (!line.record.empty() && !recording.emplace(game, line.record).ok()) {
    std::fprintf(stderr, "%s: cannot be written\n", line.record.c_str());
    return 2;
  }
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
