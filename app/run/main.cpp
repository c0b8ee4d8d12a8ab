/*
 * Turns the command line into one run of the game and its exit status. run() parses and checks the
 * options, then takes one of two paths: a bot or replay run, which never makes a display, or a
 * game driven by a window's real time or by console lines. Both paths fill a GameOptions and build
 * one Game from it. The checks made here report to standard error and return 2, and text from the
 * command line passes through echoText before it is printed.
 */
#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "bot/autoplay_run.h"
#include "bot/replay.h"
#include "bot/replay_file.h"
#include "platform/core/entry_point.h"
#include "platform/core/outside_text.h"
#include "platform/gfx/gl_context.h"
#include "run/console.h"
#include "run/game.h"

namespace {

// The command line: how the game is shown and what drives it. The bot's numbers are kept as
// given and read strictly (decimal, nothing after), so "--level ''" or "--level 0x1" is an
// error rather than a level.
struct CommandLine {
  bool headless = false;
  bool offscreen = false;
  bool fullscreen = false;
  std::string size = "1280x720";
  std::string script;
  std::string dataDir;
  std::string assetsDir;
  bool autoplay = false;
  std::string level = "0";
  std::string animal = "0";
  std::string seed = "0";
  bool csv = false;
  std::string skill = "expert";
  std::string record;
  std::string replay;
  std::string frameHashes;
};

void describe(CLI::App& cli, CommandLine& line) {
  cli.add_flag("--headless", line.headless, "Run without drawing, driven by a console script");
  auto* offscreen = cli.add_flag("--offscreen", line.offscreen,
                                 "Draw every frame with no display (tests, screenshots)");
  auto* fullscreen =
      cli.add_flag("--fullscreen", line.fullscreen, "Open the window full screen (F11 toggles)");
  cli.add_option("--size", line.size, "Window, offscreen or headless screen size in pixels, WxH");
  auto* script =
      cli.add_option("--script", line.script, "Console script to run (- for standard input)");
  cli.add_option("--data-dir", line.dataDir, "Folder of the progress store and screenshots");
  cli.add_option("--assets", line.assetsDir, "Folder of the game's assets");
  auto* autoplay =
      cli.add_flag("--autoplay", line.autoplay, "Let the bot play --level with --animal");
  cli.add_option("--level", line.level, "Autoplay: the level, 0 to 9")->needs(autoplay);
  cli.add_option("--animal", line.animal, "Autoplay: the animal, 0 to 3")->needs(autoplay);
  cli.add_option("--seed", line.seed, "Autoplay: varies the bot's choices")->needs(autoplay);
  cli.add_option("--skill", line.skill,
                 "Autoplay: expert (sees everything at once) or casual (plays as a person)")
      ->needs(autoplay);
  cli.add_flag("--csv", line.csv, "Autoplay: print the result as a row of the balance report")
      ->needs(autoplay);
  auto* record =
      cli.add_option("--record", line.record, "Write the run's input to FILE for --replay");
  auto* replay = cli.add_option("--replay", line.replay,
                                "Play a recorded run back and print its final state's hash");
  cli.add_option("--frame-hashes", line.frameHashes,
                 "Replay: print the state hash of every Nth frame too, to compare two builds")
      ->needs(replay);
  // What drives the game is one thing at a time; the bot and a replay play headless.
  autoplay->excludes(script)->excludes(replay)->excludes(offscreen)->excludes(fullscreen);
  // Recording is ruled out for a replay but stays open to the bot. --headless is excluded by
  // neither, since both play without a display anyway.
  replay->excludes(script)->excludes(record)->excludes(offscreen)->excludes(fullscreen);
}

// The second %c is there to fail: "1280x720" fills three fields and passes, while "1280x720p"
// fills a fourth and is refused. Each side must lie between 16 and 16384, both included.
bool parseSize(const std::string& text, int& width, int& height) {
  char x = 0;
  char rest = 0;
  return std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) == 3 &&
         (x == 'x' || x == 'X') && width >= 16 && height >= 16 && width <= 16384 && height <= 16384;
}

// from_chars stops at the first character it cannot use, so the end pointer must be checked too:
// "0x1" reads as 0 and stops at the x, which gives false although out has been set to 0. Use out
// only after true. Only the form is checked, so "12" passes here as a level.
template <class T>
bool parseDecimal(const std::string& text, T& out) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// A recording that did not reach the disk whole is no recording: said, and no hash printed.
int recordingWritten(bool written, const std::string& file, int status) {
  if (written) return status;
  std::fprintf(stderr, "%s: could not be written\n", qv::echoText(file).c_str());
  // A status that already tells of a failure is kept; only success turns into 2.
  return status == 0 ? 2 : status;
}

// A bot or a replay plays headless on a store of its own unless told otherwise.
int runBotOrReplay(const CommandLine& line, std::optional<glm::vec2> screen_px) {
  qv::AutoplayOptions play;
  play.csv = line.csv;
  if (!parseDecimal(line.level, play.level) || !parseDecimal(line.animal, play.animal) ||
      !parseDecimal(line.seed, play.seed)) {
    std::fprintf(stderr, "--level, --animal and --seed take decimal integers\n");
    return 2;
  }
  // Declared ahead of the games below, so it is destroyed after them; the game's data folder may
  // be inside it.
  qv::RunFolder folder;
  qv::GameOptions options;
  // A replay uses the run's own folder even when --data-dir is given, so stored progress cannot
  // change what is played back.
  options.dataDir = line.dataDir.empty() || !line.replay.empty()
                        ? folder.path()
                        : std::filesystem::path(line.dataDir);
  if (!line.assetsDir.empty()) options.assetsDir = line.assetsDir;
  options.screen_px = screen_px;
  if (!line.replay.empty()) {
    // Only a regular file: a device or a pipe may never end.
    struct stat info {};
    const std::string shown = qv::echoText(line.replay);
    // Checked before the file is opened, because opening a pipe for reading can itself block. stat
    // follows links, so a link to a regular file is accepted.
    if (::stat(line.replay.c_str(), &info) != 0) {
      std::fprintf(stderr, "%s: cannot be read\n", shown.c_str());
      return 2;
    }
    if (!S_ISREG(info.st_mode)) {
      std::fprintf(stderr, "%s: not a regular file\n", shown.c_str());
      return 2;
    }
    std::ifstream in(line.replay, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot be read\n", shown.c_str());
      return 2;
    }
    std::string error;
    const auto recorded = qv::readReplay(in, shown, error);
    if (!recorded) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    // Zero means the option was not given, so a typed 0 is refused rather than taken as that.
    std::size_t hashEvery = 0;
    if (!line.frameHashes.empty() &&
        (!parseDecimal(line.frameHashes, hashEvery) || hashEvery == 0)) {
      std::fprintf(stderr, "--frame-hashes takes a whole number of frames, 1 or more\n");
      return 2;
    }
    // options.scripted keeps its default of true and no display is passed, so the game runs
    // headless and time does not move by itself.
    qv::Game game(options);
    return qv::runReplay(game, *recorded, std::cout, hashEvery);
  }
  if (const auto skill = qv::skillNamed(line.skill)) {
    play.skill = *skill;
  } else {
    std::fprintf(stderr, "--skill %s: expected expert or casual\n",
                 qv::echoText(line.skill).c_str());
    return 2;
  }
  qv::Game game(options);
  if (!line.record.empty()) play.record = line.record;
  return qv::runAutoplay(game, play, std::cout);
}

// The script's lines, from a file or ("-") standard input.
int runScript(qv::Game& game, const std::string& script) {
  qv::Console console(game, std::cout);
  if (script == "-") return console.run(std::cin, "stdin");
  // The raw name opens the file; the echoed form is only for messages.
  std::ifstream in(script);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n",
                 script.empty() ? "\"\"" : qv::echoText(script).c_str());
    return 2;
  }
  return console.run(in, qv::echoText(script));
}

int run(int argc, char** argv) {
  CLI::App cli{"Quorvane"};
  CommandLine line;
  describe(cli, line);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help arrives here as an exception too: exit prints the text and returns 0. The library's
    // various error codes all become 2.
    const int status = cli.exit(e);
    return status == 0 ? 0 : 2;
  }
  // Counted rather than tested for emptiness, so --script "" is still a scripted run and ends in
  // runScript's error instead of opening a window.
  const bool scripted = cli.count("--script") > 0;

  if (line.headless && line.offscreen) {
    std::fprintf(stderr, "--headless and --offscreen cannot be used together\n");
    return 2;
  }
  qv::GlContextOptions display;
  if (!parseSize(line.size, display.width, display.height)) {
    std::fprintf(stderr, "--size %s: expected WIDTHxHEIGHT, such as 1280x720\n",
                 qv::echoText(line.size).c_str());
    return 2;
  }
  const glm::vec2 screen_px(static_cast<float>(display.width), static_cast<float>(display.height));
  // The size has been checked by now, so a bad --size stops these runs as well. It is handed on
  // only when typed, which keeps the 1280x720 default from overriding a recorded screen.
  if (!line.replay.empty() || line.autoplay) {
    // The bot lays its controls out for the screen it is told of; a replay for the recorded one.
    return runBotOrReplay(line, cli.count("--size") > 0 ? std::optional(screen_px) : std::nullopt);
  }
  display.mode = line.offscreen ? qv::DisplayMode::Offscreen : qv::DisplayMode::Window;
  display.fullscreen = line.fullscreen && !line.offscreen;

  qv::GameOptions options;
  if (!line.dataDir.empty()) options.dataDir = line.dataDir;
  if (!line.assetsDir.empty()) options.assetsDir = line.assetsDir;
  // Only a plain window run is unscripted. A window given --script shows its frames, but the
  // script moves the time.
  options.scripted = line.headless || line.offscreen || scripted;
  // Headless, the screen the UI is laid out for is the one a drawn run of the same script has.
  options.screen_px = screen_px;

  std::unique_ptr<qv::GlContext> context;
  // Headless leaves context null, which is how Game knows to use its headless backends.
  if (!line.headless) {
    std::string error;
    context = qv::GlContext::create(display, error);
    if (!context) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }
  qv::Game game(options, std::move(context));
  // Declared after game, which it is given, so it is destroyed first.
  std::optional<qv::SessionRecording> recording;
  // Set up before the run starts, so a file that cannot be written ends the program before
  // anything is played.
  if (!line.record.empty() && !recording.emplace(game, line.record).ok()) {
    std::fprintf(stderr, "%s: cannot be written\n", qv::echoText(line.record).c_str());
    return 2;
  }
  // With --headless or --offscreen and no --script, the console reads standard input, just as
  // --script - does.
  const int status = !options.scripted ? game.runRealTime()
                     : scripted        ? runScript(game, line.script)
                                       : runScript(game, "-");
  if (!recording) return status;
  return recordingWritten(recording->finish(), line.record, status);
}

}  // namespace

int main(int argc, char** argv) {
  return qv::runEntryPoint("quorvane", [&] { return run(argc, argv); });
}
