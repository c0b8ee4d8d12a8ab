#include "bot/autoplay_run.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <ostream>

#include "base/game_globals.h"
#include "base/level_table.h"
#include "base/vocabulary.h"
#include "bot/autoplay.h"
#include "bot/level_watch.h"
#include "bot/replay.h"
#include "bot/state_hash.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/store/progress_store.h"
#include "run/game.h"

namespace qv {
namespace {

// Time enough for the menus, the loading screen, the countdown and the end panel.
constexpr float kOutsidePlay_s = 30.0f;
// The keys that say an animal is owned, by character index (index 0 is owned from the start).
constexpr std::string_view kOwned[] = {{}, keys::kCar2, keys::kCar3, keys::kCar4};

bool enter(Game& game, const std::string& scene, std::ostream& err) {
  if (auto error = game.start()) {
    err << *error << '\n';
    return false;
  }
  if (scene != Game::firstScene()) {
    game.runtime().requestLoad(scene);
    if (auto error = game.runtime().applyPendingLoad()) {
      err << *error << '\n';
      return false;
    }
  }
  return true;
}

void printHash(Game& game, std::ostream& out) {
  const Scene* scene = game.runtime().scene();
  if (!scene) return;
  out << "state hash "
      << hashText(stateHash(*scene, *game.services().store, game.runtime().clock().time_s)) << '\n';
}

}  // namespace

RunFolder::RunFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-run-XXXXXX").string();
  if (const char* made = ::mkdtemp(pattern.data())) path_ = made;
}

RunFolder::~RunFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

int runAutoplay(Game& game, const AutoplayOptions& options, std::ostream& out) {
  if (options.level < 0 || options.level >= kLevelCount || options.animal < 0 ||
      options.animal >= static_cast<int>(std::size(kOwned))) {
    std::fprintf(stderr, "autoplay: level 0 to %d and animal 0 to %zu\n", kLevelCount - 1,
                 std::size(kOwned) - 1);
    return 2;
  }
  ProgressStore& store = *game.services().store;
  // As the shop and level selection leave things: the animal owned and chosen, the level open.
  if (options.animal > 0) store.setInt(kOwned[options.animal], 1);
  if (store.getInt(keys::kSavedLevel) < options.level)
    store.setInt(keys::kSavedLevel, options.level);
  InAppurchaseGlobals::count = options.animal;

  std::ofstream recordFile;
  std::optional<InputRecorder> recorder;
  Autoplay bot(options.level, options.animal, options.seed, options.skill);
  game.addInputTap(bot);
  if (options.record) {
    recordFile.open(*options.record);
    if (!recordFile) {
      std::fprintf(stderr, "%s: cannot be written\n", options.record->c_str());
      return 2;
    }
    ReplaySetup setup = captureSetup(game, std::string(scenes::kLevelSelection));
    setup.seed = options.seed;
    setup.level = options.level;
    setup.animal = options.animal;
    recorder.emplace(recordFile, setup);
    game.addInputTap(*recorder);
  }

  LevelWatch watch;
  watch.begin(store);
  int status = 1;
  if (enter(game, std::string(scenes::kLevelSelection), std::cerr)) {
    const float limit_s = kLevels[static_cast<size_t>(options.level)].countdown_s + kOutsidePlay_s;
    const auto frames = static_cast<long>(limit_s / options.frameTime_s);
    for (long i = 0; i < frames && !watch.ended(); ++i) {
      if (auto error = game.runtime().frame(options.frameTime_s)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        break;
      }
      watch.observe(game.runtime().scene(), store);
    }
    out << (options.csv ? watch.row(options.level, options.animal, options.seed)
                        : watch.line(options.level, options.animal, options.seed))
        << '\n';
    if (watch.ended()) status = 0;
  }
  game.removeInputTap(bot);
  if (recorder) {
    recorder->finish();
    game.removeInputTap(*recorder);
    printHash(game, out);
  }
  return status;
}

int runReplay(Game& game, const Replay& replay, std::ostream& out) {
  applySetup(game, replay.setup);
  InputReplay player(replay);
  game.addInputTap(player);
  LevelWatch watch;
  watch.begin(*game.services().store);
  int status = 1;
  if (enter(game, replay.setup.startScene, std::cerr)) {
    status = 0;
    for (const RecordedFrame& frame : replay.frames) {
      if (auto error = game.runtime().frame(frame.dt_s)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        status = 1;
        break;
      }
      watch.observe(game.runtime().scene(), *game.services().store);
      if (!player.error().empty()) break;
    }
    if (!player.error().empty()) {
      std::fprintf(stderr, "%s\n", player.error().c_str());
      status = 1;
    }
  }
  game.removeInputTap(player);
  if (status == 0) {
    if (replay.setup.level && replay.setup.animal)
      out << watch.line(*replay.setup.level, *replay.setup.animal, replay.setup.seed) << '\n';
    printHash(game, out);
  }
  return status;
}

}  // namespace qv
