// Each level's steady frame, headless: the level entered through level selection, every prey
// and civilian fleeing, every fighting animal chasing, and the autoplay bot hunting (without
// striking, so the hunt never ends). Reports time per frame and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/game_globals.h"
#include "base/vocabulary.h"
#include "bot/autoplay.h"
#include "bot/autoplay_run.h"
#include "creatures/fighting_animal.h"
#include "level/game_manager.h"
#include "platform/core/globals.h"
#include "platform/core/scene.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/store/progress_store.h"
#include "platform/ui/widgets.h"
#include "player/player_collision.h"
#include "run/game.h"
#include "support/allocation_counter.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kMaxEnterFrames = 60 * 30;
constexpr int kWarmFrames = 180;

// Every fighting animal of the level chases, wherever the animal is; the church is closed, so
// civilians run on instead of ending the level.
void wake(qv::SceneObject& object, int& predators, int& agents) {
  if (auto* f = object.getComponent<qv::FightingAnimal>()) {
    f->EnemyDistanceRun = 1.0e6f;
    ++predators;
  }
  if (object.getComponent<qv::NavMeshAgent>()) ++agents;
  if (object.compareTag(qv::Name(qv::tags::kChurch))) object.setActive(false);
  for (qv::SceneObject* child : object.children()) wake(*child, predators, agents);
}

struct Level {
  qv::RunFolder folder;
  std::unique_ptr<qv::Game> game;
  std::unique_ptr<qv::Autoplay> bot;
  qv::GameManager* manager = nullptr;
  int predators = 0;
  int agents = 0;
};

bool enter(Level& l, int level) {
  qv::globals().resetAll();
  qv::GameOptions options;
  options.dataDir = l.folder.path();
  l.game = std::make_unique<qv::Game>(options);
  l.game->services().store->setInt(qv::keys::kSavedLevel, level);
  l.bot = std::make_unique<qv::Autoplay>(level, 0, 1);
  l.bot->setStrikes(false);
  l.game->addInputTap(*l.bot);
  if (l.game->start()) return false;
  l.game->runtime().requestLoad(std::string(qv::scenes::kLevelSelection));
  if (l.game->runtime().applyPendingLoad()) return false;
  for (int i = 0; i < kMaxEnterFrames; ++i) {
    l.game->runtime().frame(kDt);
    qv::Scene* scene = l.game->runtime().scene();
    if (scene && scene->name() == qv::scenes::kMainScene) {
      if (!l.manager) l.manager = scene->find<qv::GameManager>();
      if (l.manager && l.manager->timecheck) break;
    }
  }
  if (!l.manager || !l.manager->timecheck) return false;
  qv::PlayerCollision* pc = l.manager->playercol.get();
  if (!pc) return false;
  pc->isRunFast.fill(true);
  if (qv::SceneObject* group = l.manager->Levels->child(static_cast<size_t>(level)))
    wake(*group, l.predators, l.agents);
  return true;
}

// The bench keeps the animal alive and the countdown running so every frame is a frame of play.
void keepPlaying(Level& l) {
  if (qv::Image* life = l.manager->playerLife.get()) life->setFillAmount(1.0f);
  l.manager->timer = 100.0f;
}

void BM_LevelFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Level l;
  if (!enter(l, level)) {
    state.SkipWithError("the level could not be entered");
    return;
  }
  for (int i = 0; i < kWarmFrames; ++i) {
    keepPlaying(l);
    l.game->runtime().frame(kDt);
  }
  qv::test::AllocationCounter allocations;
  std::size_t frames = 0;
  for (auto _ : state) {
    keepPlaying(l);
    l.game->runtime().frame(kDt);
    ++frames;
  }
  state.counters["allocs/frame"] =
      frames ? static_cast<double>(allocations.count()) / static_cast<double>(frames) : 0.0;
  state.counters["predators"] = l.predators;
  state.counters["agents"] = l.agents;
  state.counters["playing"] = l.manager->timecheck ? 1 : 0;
}
BENCHMARK(BM_LevelFrame)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

}  // namespace
