/*
 * Turns the play scene's state into one outcome per watch. begin() notes the coin total and clears
 * the last outcome; observe() finds the game manager when the scene changes and calls end() for
 * the first end panel it sees showing. From then on the outcome stays fixed until the next
 * begin(), and line() and row() only format it.
 */
#include "bot/level_watch.h"

#include <cstdio>

#include "base/level_table.h"
#include "base/loss_causes.h"
#include "base/vocabulary.h"
#include "creatures/fighting_animal.h"
#include "level/game_manager.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/store/progress_store.h"

namespace qv {
namespace {

// Searches depth first, an object before its children, and returns null when no animal below it
// carries the flag.
const FightingAnimal* findKiller(const SceneObject& object) {
  if (auto* f = object.getComponent<FightingAnimal>(); f && f->playerDeath) return f;
  for (const SceneObject* child : object.children()) {
    if (const FightingAnimal* f = findKiller(*child)) return f;
  }
  return nullptr;
}

}  // namespace

void LevelWatch::begin(const ProgressStore& store) {
  coinsAtStart_ = store.getInt(keys::kTotalScore);
  watchedSerial_ = 0;
  game_ = nullptr;
  ended_ = false;
  outcome_ = {};
}

void LevelWatch::observe(Scene* scene, const ProgressStore& store) {
  if (ended_ || !scene) return;
  // A scene's address may be reused by the next one; its load serial is not.
  if (scene->services().sceneSerial != watchedSerial_) {
    watchedSerial_ = scene->services().sceneSerial;
    // Outside the main scene the manager is null, so observe() stops early there and no panel is
    // read.
    game_ = scene->name() == scenes::kMainScene ? scene->find<GameManager>() : nullptr;
  }
  const GameManager* game = game_.get();
  if (!game) return;
  auto shown = [](const Ref<SceneObject>& panel) {
    const SceneObject* o = panel.get();
    return o && o->activeInHierarchy();
  };
  // Success is tested first, so it decides should two panels be up at once.
  if (shown(game->Success)) {
    end(*scene, *game, true, store);
  } else if (shown(game->Fail) || shown(game->Skip)) {
    end(*scene, *game, false, store);
  }
}

void LevelWatch::end(Scene& scene, const GameManager& game, bool won, const ProgressStore& store) {
  ended_ = true;
  outcome_.won = won;
  const int level = game.level_no;
  const float countdown =
      level >= 0 && level < kLevelCount ? kLevels[static_cast<size_t>(level)].countdown_s : 0.0f;
  // The timer holds what is left: with a countdown of 90 s and 15.8 s remaining, 74.2 s were used.
  outcome_.time_s = countdown - game.timer;
  // A difference of totals: 1200 at begin() and 1350 now give 150.
  outcome_.coins = store.getInt(keys::kTotalScore) - coinsAtStart_;
  if (won) return;
  outcome_.cause = lossCauseRow(game.lossCause()).report;
  if (game.lossCause() != LossCause::Killed) return;
  // The first killer in scene order: a hyena's pack mates are flagged with it.
  for (const SceneObject* root : scene.roots()) {
    if (const FightingAnimal* killer = findKiller(*root)) {
      outcome_.cause += " by " + killer->type().name();
      break;
    }
  }
}

std::string LevelWatch::line(int level, int animal, std::uint32_t seed) const {
  char head[64];
  std::snprintf(head, sizeof head, "level %d animal %d seed %u: ", level, animal, seed);
  char tail[160];
  if (!ended_) {
    std::snprintf(tail, sizeof tail, "unfinished");
  } else if (outcome_.won) {
    // rfind from position 0 can match only at the start, so this is a prefix test that also
    // accepts a cause with " by " and a class appended.
    std::snprintf(tail, sizeof tail, "won %.1f s", outcome_.time_s);
  } else if (outcome_.cause.rfind("killed", 0) == 0) {
    std::snprintf(tail, sizeof tail, "lost: %s at %.1f s", outcome_.cause.c_str(), outcome_.time_s);
  } else if (outcome_.cause == lossCauseRow(LossCause::TimeUp).report) {
    std::snprintf(tail, sizeof tail, "lost: time up");
  } else {
    std::snprintf(tail, sizeof tail, "lost: %s at %.1f s", outcome_.cause.c_str(), outcome_.time_s);
  }
  return std::string(head) + tail;
}

std::string LevelWatch::row(int level, int animal, std::uint32_t seed) const {
  char text[200];
  // An unfinished run still fills all seven columns, from the cleared outcome: its row ends in
  // "unfinished,,0.0,0".
  std::snprintf(text, sizeof text, "%d,%d,%u,%s,%s,%.1f,%d", level, animal, seed,
                !ended_        ? "unfinished"
                : outcome_.won ? "won"
                               : "lost",
                outcome_.cause.c_str(), outcome_.time_s, outcome_.coins);
  return text;
}

}  // namespace qv
