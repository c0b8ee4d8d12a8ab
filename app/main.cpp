/*
 * Reads the command line and starts one of three runs: a replay, an autoplay, or the console on a
 * script or standard input. A replay wins when both --replay and --autoplay are given. The exit
 * code is that of the run started, or 2 when main itself cannot open or read a file it needs.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "autoplay_run.h"
#include "console.h"
#include "game.h"
#include "replay.h"
#include "replay_file.h"

int main(int argc, char** argv) {
  CLI::App cli{"Quorvane"};
  bool headless = false;
  std::string script;
  std::string dataDir;
  std::string assetsDir;
  cli.add_flag("--headless", headless, "Run without a window, driven by a console script");
  cli.add_option("--script", script, "Console script to run (- for standard input)");
  cli.add_option("--data-dir", dataDir, "Folder of the progress store and screenshots");
  cli.add_option("--assets", assetsDir, "Folder of the game's assets");
  bool autoplay = false;
  qv::AutoplayOptions play;
  std::string record;
  std::string replay;
  cli.add_flag("--autoplay", autoplay, "Let the bot play --level with --animal");
  cli.add_option("--level", play.level, "Autoplay: the level, 0 to 9");
  cli.add_option("--animal", play.animal, "Autoplay: the animal, 0 to 3");
  cli.add_option("--seed", play.seed, "Autoplay: varies the bot's choices");
  cli.add_flag("--csv", play.csv, "Autoplay: print the result as a row of the balance report");
  cli.add_option("--record", record, "Write the run's input to FILE for --replay");
  cli.add_option("--replay", replay, "Play a recorded run back and print its final state's hash");
  // The macro returns from main itself on a bad option or --help, so nothing below runs then.
  CLI11_PARSE(cli, argc, argv);

  if (!replay.empty() || autoplay) {
    // A bot or a replay plays on a store of its own unless told otherwise.
    qv::RunFolder folder;
    qv::GameOptions options;
    // --data-dir counts only for a bot: a replay uses the run folder even when a directory is
    // given.
    options.dataDir =
        dataDir.empty() || !replay.empty() ? folder.path() : std::filesystem::path(dataDir);
    if (!assetsDir.empty()) options.assetsDir = assetsDir;
    // Declared after folder and so destroyed before it: the run folder outlives the game that may
    // keep its store there.
    qv::Game game(options);
    if (!replay.empty()) {
      std::ifstream in(replay);
      if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", replay.c_str());
        return 2;
      }
      std::string error;
      const auto recorded = qv::readReplay(in, replay, error);
      if (!recorded) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
      }
      return qv::runReplay(game, *recorded, std::cout);
    }
    if (!record.empty()) play.record = record;
    return qv::runAutoplay(game, play, std::cout);
  }

  if (!headless) {
    std::fprintf(stderr,
                 "The game window is not built yet; running the console on standard input.\n");
  }
  qv::GameOptions options;
  if (!dataDir.empty()) options.dataDir = dataDir;
  if (!assetsDir.empty()) options.assetsDir = assetsDir;

  qv::Game game(options);
  std::optional<qv::SessionRecording> recording;
  // emplace builds the recording in place and ok() tells whether it can be written. It is declared
  // after game, so it is destroyed first, and it lives until console.run has returned.
  if (!record.empty() && !recording.emplace(game, record).ok()) {
    std::fprintf(stderr, "%s: cannot be written\n", record.c_str());
    return 2;
  }
  qv::Console console(game, std::cout);
  // Leaving out --script means the same as giving "-".
  if (script.empty() || script == "-") return console.run(std::cin, "stdin");
  std::ifstream in(script);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", script.c_str());
    return 2;
  }
  return console.run(in, script);
}
