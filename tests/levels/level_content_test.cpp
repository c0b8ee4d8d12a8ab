#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "creatures/civilian.h"
#include "creatures/fighting_animal.h"
#include "creatures/grazing_animal.h"
#include "level/game_manager.h"
#include "platform/core/scene.h"
#include "platform/engine/services.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/scene_physics/teleport.h"
#include "platform/store/progress_store.h"
#include "platform/ui/minimap.h"
#include "platform/ui/widgets.h"
#include "player/eating_tables.h"
#include "player/player_collision.h"
#include "player/strike_tables.h"
#include "screens_flow/flow_game.h"

namespace qv::test {
namespace {

const char* const kStrikeTags[] = {"Enemy", "Enemy1", "Enemy2", "Enemy3", "Enemy4", "Enemy5"};

void collect(SceneObject* o, std::vector<SceneObject*>& out) {
  out.push_back(o);
  for (SceneObject* c : o->children()) collect(c, out);
}

// Each level of the shipped play scene, started as level selection starts it, checked against
// the tables that play reads: the strike, eat and zone tables name objects by index, and those
// objects must be this level's own, alive, struck through the registry and standing on the mesh.
class LevelContent : public FlowGame, public ::testing::WithParamInterface<int> {
 protected:
  void startLevel() {
    ::testing::internal::CaptureStderr();
    start();
    services().store->setInt("Level", GetParam());
    load("MainScene");
    run(3);
    warnings_ = ::testing::internal::GetCapturedStderr();
  }

  SceneObject* group() { return scene().findObject("Levels/Level" + std::to_string(GetParam())); }

  bool inGroup(const SceneObject* o) {
    for (const SceneObject* p = o; p; p = p->parent()) {
      if (p == group()) return true;
    }
    return false;
  }

  PlayerCollision& player() { return *scene().find<PlayerCollision>(); }

  std::vector<SceneObject*> content() {
    std::vector<SceneObject*> all;
    collect(group(), all);
    return all;
  }

  std::string warnings_;
};

TEST_P(LevelContent, LoadsWithoutAWarningWithItsOwnGroupAndAnimalAtItsSpawn) {
  startLevel();
  EXPECT_EQ(warnings_, "");
  GameManager& game = *scene().find<GameManager>();
  ASSERT_EQ(game.level_no, GetParam());
  for (int l = 0; l < 10; ++l) {
    EXPECT_EQ(game.Levels->child(l)->activeSelf(), l == GetParam()) << "group " << l;
  }
  EXPECT_EQ(&player().object(), game.Player[0].get());
}

TEST_P(LevelContent, EveryStrikeTargetIsThisLevelsCreatureWithAFullLifeBar) {
  startLevel();
  const int level = GetParam();
  PlayerCollision& p = player();
  int rows = 0;
  for (const strikes::Row& row : strikes::kRows) {
    if (row.level != level) continue;
    ++rows;
    const auto& array = row.animal ? p.Animals : p.Characters;
    ASSERT_LT(row.victim, static_cast<int>(array.size())) << "tag " << int(row.tag);
    SceneObject* victim = array[row.victim].get();
    ASSERT_NE(victim, nullptr) << "tag " << int(row.tag);
    EXPECT_TRUE(victim->activeInHierarchy() && inGroup(victim)) << victim->path();
    EXPECT_EQ(victim->tag().str(), kStrikeTags[row.tag]) << victim->path();
    // The strike drains the registry creature's bar, which must be the victim's own.
    const Image* life = nullptr;
    SceneObject* healthBar = nullptr;
    if (row.animal) {
      GrazingAnimal* a = (p.*row.animal).get();
      ASSERT_NE(a, nullptr) << victim->path();
      EXPECT_EQ(&a->object(), victim);
      life = a->life.get();
      healthBar = a->HealthBar.get();
    } else {
      Civilian* c = (p.*row.civilian).get();
      ASSERT_NE(c, nullptr) << victim->path();
      EXPECT_EQ(&c->object(), victim);
      life = c->life.get();
      healthBar = c->HealthBar.get();
      ASSERT_NE(c->remains.get(), nullptr) << victim->path();
      EXPECT_FALSE(c->remains->activeSelf());
    }
    ASSERT_NE(life, nullptr) << victim->path();
    EXPECT_EQ(life->fillAmount(), 1.0f) << victim->path();
    ASSERT_NE(healthBar, nullptr) << victim->path();
    EXPECT_TRUE(healthBar->activeInHierarchy());
    EXPECT_NE(victim->getComponent<MinimapMarker>(), nullptr) << victim->path();
  }
  EXPECT_EQ(rows, std::max<int>(1, strikes::kTargetsToComplete[level]));
}

TEST_P(LevelContent, WhatTheEatControlEatsIsInTheSceneAndItsEatenVersionInThisLevel) {
  startLevel();
  PlayerCollision& p = player();
  EXPECT_TRUE(p.isEating);
  const eating::EatRow& row = eating::kEatRows[GetParam()];
  std::set<int> prey(row.prey.begin(), row.prey.end());
  prey.erase(eating::kNoPrey);
  for (int k : prey) {
    ASSERT_LT(k, static_cast<int>(p.EatAnimals.size()));
    ASSERT_NE(p.Animals[k].get(), nullptr) << k;
    SceneObject* eaten = p.EatAnimals[k].get();
    ASSERT_NE(eaten, nullptr) << k;
    EXPECT_FALSE(eaten->activeSelf()) << eaten->path();
    // Where an index serves two levels' rows, its eaten version lies in one of them.
    if (k != row.preyInWater) {
      EXPECT_TRUE(inGroup(eaten)) << eaten->path();
    }
  }
}

TEST_P(LevelContent, EveryCreatureStartsOnTheNavmesh) {
  startLevel();
  int agents = 0;
  for (SceneObject* o : content()) {
    if (auto* agent = o->getComponent<NavMeshAgent>(); agent && o->activeInHierarchy()) {
      ++agents;
      EXPECT_TRUE(agent->onNavMesh()) << o->path();
    }
  }
  EXPECT_GT(agents, 0);
}

TEST_P(LevelContent, EveryFightingAnimalWaitsWithAnEmptyChaseSlotPerAnimal) {
  startLevel();
  for (SceneObject* o : content()) {
    auto* hunter = o->getComponent<FightingAnimal>();
    if (!hunter) continue;
    EXPECT_EQ(hunter->Player.size(), 4u) << o->path();
    ASSERT_EQ(hunter->Player1.size(), 4u) << o->path();
    for (const auto& slot : hunter->Player1) EXPECT_EQ(slot.get(), nullptr) << o->path();
    ASSERT_NE(hunter->cameraRotate.get(), nullptr) << o->path();
    EXPECT_TRUE(inGroup(hunter->cameraRotate.get()));
  }
}

// The levels with civilians, and the run zone from whose middle a frightened civilian that
// nobody chases runs into the churchyard.
struct Escape {
  int level;
  const char* zone;
};

class ChurchEscape : public FlowGame, public ::testing::WithParamInterface<Escape> {};

TEST_P(ChurchEscape, AFrightenedCivilianNobodyChasesReachesTheChurchAndFailsTheLevel) {
  const Escape& e = GetParam();
  start();
  services().store->setInt("Level", e.level);
  load("MainScene");
  advance(2.1);
  GameManager& game = *scene().find<GameManager>();
  game.StartOk();
  SceneObject* zone = scene().findObject("Levels/Level" + std::to_string(e.level) + "/" + e.zone);
  ASSERT_NE(zone, nullptr);
  ASSERT_TRUE(teleportToObject(scene(), *zone));
  const double deadline = now() + 30.0;
  while (!game.fail_canvas && now() < deadline) frame();
  EXPECT_TRUE(game.fail_canvas);
  EXPECT_FALSE(game.success_canvas);
  // Neither a hunter nor the clock: the church.
  EXPECT_FALSE(scene().find<PlayerCollision>()->isDeath);
  EXPECT_GT(game.timer, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, ChurchEscape,
                         ::testing::Values(Escape{1, "SquareRun"}, Escape{3, "MarketRun"},
                                           Escape{4, "EastRun"}, Escape{6, "StreetRun"},
                                           Escape{8, "WestRun"}, Escape{9, "NorthRun"}),
                         [](const ::testing::TestParamInfo<Escape>& escape) {
                           return "Level" + std::to_string(escape.param.level);
                         });

INSTANTIATE_TEST_SUITE_P(Levels, LevelContent, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& level) {
                           return "Level" + std::to_string(level.param);
                         });

}  // namespace
}  // namespace qv::test
