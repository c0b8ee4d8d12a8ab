#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>

#include "bot/bot_skill.h"

namespace qv {

class Game;
struct Replay;

// A fresh folder for a run's own progress store and navmesh cache, removed with the object, so
// a bot or a replay never touches a player's progress.
class RunFolder {
 public:
  RunFolder();
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct AutoplayOptions {
  int level = 0;
  int animal = 0;
  std::uint32_t seed = 0;
  BotSkill skill = BotSkill::kExpert;
  float frameTime_s = 1.0f / 60.0f;
  std::optional<std::filesystem::path> record;  // write the run's replay here
  bool csv = false;  // print the result as a row: level,animal,seed,outcome,cause,time,coins
};

// Plays one level with the bot in a game that has not started yet: sets the progress store and
// the chosen animal as the shop and level selection leave them, starts the game, enters the
// level through level selection and plays until its end panel is up. Prints the result line
// ("level 3 animal 1 seed 7: won 74.2 s") and, when recording, the final state's hash.
// Returns 0 when the level ended (won or lost), 1 when it could not be played to its end.
int runAutoplay(Game& game, const AutoplayOptions& options, std::ostream& out);

// Plays a recorded run back in a game that has not started yet, on a store of its own, and
// prints the result line (for a bot's run) and the final state's hash; with hashEvery, the state
// hash after every hashEvery-th frame before them ("frame 30 9f3c..."), so two builds can be
// compared along the run. Returns 1 when the recording cannot be followed.
int runReplay(Game& game, const Replay& replay, std::ostream& out, std::size_t hashEvery = 0);

}  // namespace qv
