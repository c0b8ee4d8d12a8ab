/*
 * Drives whole runs of the game frame by frame, with input either chosen by the bot or read back
 * from a recording. Both kinds of run prepare the game's state and attach their input tap first,
 * then enter the scene, and after each successful frame let a LevelWatch see the scene and the
 * store. A recorded run and its replay both finish with a "state hash" line made by the same
 * function, so the two can be compared. Results go to the caller's stream and messages to stderr.
 * RunFolder separately provides a temporary folder that lasts as long as its object.
 */
#include "bot/autoplay_run.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <ostream>
#include <string>
#include <string_view>

#include "base/game_globals.h"
#include "base/level_table.h"
#include "base/vocabulary.h"
#include "bot/autoplay.h"
#include "bot/level_watch.h"
#include "bot/replay.h"
#include "bot/state_hash.h"
#include "platform/core/outside_text.h"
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

// The game must be started before a load can be requested, so the first scene needs no second
// load. On failure the error is written to `err`, and callers must not run frames.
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

// "LABEL HASH" for the game's state as it stands; nothing between scenes.
void printHash(Game& game, std::ostream& out, std::string_view label) {
  const Scene* scene = game.runtime().scene();
  if (!scene) return;
  out << label << ' '
      << hashText(stateHash(*scene, *game.services().store, game.runtime().clock().time_s)) << '\n';
}

// Run folders are named with their process's id, so the folder of a run that was killed before
// it could remove its own is known to be left over once that process is gone.
constexpr std::string_view kRunFolderPrefix = "quorvane-run-";

// Best effort: an unreadable directory ends the loop, and a folder that cannot be removed is left
// for a later run.
void removeAbandonedRunFolders(const std::filesystem::path& temp) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    if (name.rfind(kRunFolderPrefix, 0) != 0) continue;
    const char* digits = name.c_str() + kRunFolderPrefix.size();
    pid_t pid = 0;
    const auto parsed = std::from_chars(digits, name.c_str() + name.size(), pid);
    // For "quorvane-run-4242-Ab12Cd" the parse yields 4242 and stops at the dash. Zero and
    // negative ids are refused because kill() takes them as process groups, not as one process.
    if (parsed.ec != std::errc() || *parsed.ptr != '-' || pid <= 0) continue;
    // Signal 0 only asks whether the process exists. Any error but ESRCH, such as EPERM for
    // another user's process, still means it may be alive, so the folder stays.
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    struct stat info {};
    // lstat does not follow links, so a symbolic link with a matching name is not taken for a
    // directory.
    if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid()) {
      continue;
    }
    std::error_code removing;
    std::filesystem::remove_all(entry.path(), removing);
  }
}

}  // namespace

RunFolder::RunFolder() {
  const std::filesystem::path temp = std::filesystem::temp_directory_path();
  removeAbandonedRunFolders(temp);
  std::string pattern =
      (temp / (std::string(kRunFolderPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
  // mkdtemp fills in the X's inside `pattern` itself; if it fails, path_ stays empty and the
  // destructor removes nothing.
  if (const char* made = ::mkdtemp(pattern.data())) path_ = made;
}

RunFolder::~RunFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

// Returns 0 when the level ended, 1 when it did not, and 2 for options out of range or a recording
// that could not be written.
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
  // Only ever raised, so progress beyond this level is kept.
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
      std::fprintf(stderr, "%s: cannot be written\n", echoText(options.record->string()).c_str());
      return 2;
    }
    // Captured after the store and the chosen animal are set, and before the game starts.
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
    // A limit in game time, not wall time: a 120 s countdown gives 150 s, which at 0.02 s a frame
    // is 7500 frames.
    const auto frames = static_cast<long>(limit_s / options.frameTime_s);
    for (long i = 0; i < frames && !watch.ended(); ++i) {
      if (auto error = game.runtime().frame(options.frameTime_s)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        break;
      }
      watch.observe(game.runtime().scene(), store);
    }
    // Printed even when time ran out or a frame failed; only the status tells those apart from an
    // ended level.
    out << (options.csv ? watch.row(options.level, options.animal, options.seed)
                        : watch.line(options.level, options.animal, options.seed))
        << '\n';
    if (watch.ended()) status = 0;
  }
  game.removeInputTap(bot);
  if (recorder) {
    const bool written = recorder->finish();
    game.removeInputTap(*recorder);
    // Closing flushes what is still buffered, so a full disk may show only here; the stream is
    // therefore tested afterwards.
    recordFile.close();
    if (written && !recordFile.fail()) {
      printHash(game, out, "state hash");
    } else {
      // The run is not kept: no hash to check it against.
      std::fprintf(stderr, "%s: could not be written\n",
                   echoText(options.record->string()).c_str());
      status = 2;
    }
  }
  return status;
}

// Returns 0 once every recorded frame has played without error, whether or not the level ended.
int runReplay(Game& game, const Replay& replay, std::ostream& out, std::size_t hashEvery) {
  applySetup(game, replay.setup);
  InputReplay player(replay);
  game.addInputTap(player);
  LevelWatch watch;
  watch.begin(*game.services().store);
  int status = 1;
  if (enter(game, replay.setup.startScene, std::cerr)) {
    status = 0;
    std::size_t number = 0;
    for (const RecordedFrame& frame : replay.frames) {
      // Each frame advances by its recorded time step rather than a fixed one.
      if (auto error = game.runtime().frame(frame.dt_s)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        status = 1;
        break;
      }
      watch.observe(game.runtime().scene(), *game.services().store);
      ++number;
      // Counting starts at 1, so 100 prints after frames 100, 200 and so on; 0 prints none of
      // these.
      if (hashEvery > 0 && number % hashEvery == 0)
        printHash(game, out, "frame " + std::to_string(number));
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
    printHash(game, out, "state hash");
  }
  return status;
}

}  // namespace qv
