#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "console.h"
#include "game.h"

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
  CLI11_PARSE(cli, argc, argv);

  if (!headless) {
    std::fprintf(stderr,
                 "The game window is not built yet; running the console on standard input.\n");
  }
  qv::GameOptions options;
  if (!dataDir.empty()) options.dataDir = dataDir;
  if (!assetsDir.empty()) options.assetsDir = assetsDir;

  qv::Game game(options);
  qv::Console console(game, std::cout);
  if (script.empty() || script == "-") return console.run(std::cin, "stdin");
  std::ifstream in(script);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", script.c_str());
    return 2;
  }
  return console.run(in, script);
}
