/*
 * Starts each of the ten levels and checks that the objects which the strike, eat and zone tables
 * name by index exist, belong to the right level group and are in the state play expects. In a
 * LevelContent test startLevel() comes first, since group(), player() and content() search the
 * scene it loads. The table checks take a row, follow its index into PlayerCollision's arrays and
 * compare the object found there with the row and the scene. Other cases run play itself: eating a
 * meal, being hunted, running out of time and letting a civilian escape.
 */
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "base/game_globals.h"
#include "creatures/civilian.h"
#include "creatures/fighting_animal.h"
#include "creatures/grazing_animal.h"
#include "level/game_manager.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/scene_physics/collider.h"
#include "platform/scene_physics/teleport.h"
#include "platform/store/progress_store.h"
#include "platform/ui/minimap.h"
#include "platform/ui/widgets.h"
#include "player/cameras.h"
#include "player/eating_tables.h"
#include "player/player_button.h"
#include "player/player_collision.h"
#include "player/strike_tables.h"
#include "player/zone_tables.h"
#include "screens_flow/flow_game.h"

namespace qv::test {
namespace {

// Indexed by a strike row's tag number: 0 is "Enemy" and 3 is "Enemy3". The order must therefore
// follow the numbering in the strike table.
const char* const kStrikeTags[] = {"Enemy", "Enemy1", "Enemy2", "Enemy3", "Enemy4", "Enemy5"};

// Adds the object itself before its descendants, parents ahead of children. The pointer must not
// be null.
void collect(SceneObject* o, std::vector<SceneObject*>& out) {
  out.push_back(o);
  for (SceneObject* c : o->children()) collect(c, out);
}

// Each level of the shipped play scene, started as level selection starts it, checked against
// the tables that play reads: the strike, eat and zone tables name objects by index, and those
// objects must be this level's own, alive, struck through the registry and standing on the mesh.
class LevelContent : public FlowGame, public ::testing::WithParamInterface<int> {
 protected:
  // The capture spans start-up, the scene load and the first three frames, so a warning from any
  // of them ends up in warnings_. GoogleTest allows one stderr capture at a time, so a caller must
  // not have its own open.
  void startLevel() {
    ::testing::internal::CaptureStderr();
    start();
    // Stored before the load, so that the scene comes up with this level chosen.
    services().store->setInt("Level", GetParam());
    load("MainScene");
    run(3);
    warnings_ = ::testing::internal::GetCapturedStderr();
  }

  SceneObject* group() { return scene().findObject("Levels/Level" + std::to_string(GetParam())); }

  // Climbs from the object to the root, so the group itself counts as inside and a null pointer
  // gives false.
  bool inGroup(const SceneObject* o) {
    for (const SceneObject* p = o; p; p = p->parent()) {
      if (p == group()) return true;
    }
    return false;
  }

  PlayerCollision& player() { return *scene().find<PlayerCollision>(); }

  // Gathered afresh on each call, so a later call reflects objects added or removed since an
  // earlier one.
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
    // Exactly one group may be on: for level 3, child 3 is active and the other nine are not.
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
    // A row holds a member pointer for either an animal or a civilian. A null `animal` means the
    // victim index refers to Characters instead of Animals.
    const auto& array = row.animal ? p.Animals : p.Characters;
    // The bound is asserted before the array is read, so a wrong table index fails the test
    // instead of reading past the end.
    ASSERT_LT(row.victim, static_cast<int>(array.size())) << "tag " << int(row.tag);
    SceneObject* victim = array[row.victim].get();
    ASSERT_NE(victim, nullptr) << "tag " << int(row.tag);
    EXPECT_TRUE(victim->activeInHierarchy() && inGroup(victim)) << victim->path();
    EXPECT_EQ(victim->tag().str(), kStrikeTags[row.tag]) << victim->path();
    // The strike drains the registry creature's bar, which must be the victim's own.
    const Image* life = nullptr;
    SceneObject* healthBar = nullptr;
    if (row.animal) {
      // The member pointer picks the field of this PlayerCollision that the row names. The table
      // thus reaches the creature in two ways, by index and by field, and both must lead to the
      // same object.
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
      // The remains have to exist from the start but stay hidden while the civilian lives.
      EXPECT_FALSE(c->remains->activeSelf());
    }
    ASSERT_NE(life, nullptr) << victim->path();
    EXPECT_EQ(life->fillAmount(), 1.0f) << victim->path();
    ASSERT_NE(healthBar, nullptr) << victim->path();
    EXPECT_TRUE(healthBar->activeInHierarchy());
    const MinimapMarker* marker = victim->getComponent<MinimapMarker>();
    ASSERT_NE(marker, nullptr) << victim->path();
    EXPECT_NE(marker->icon, "threat") << victim->path();
  }
  // A level whose target count is 0 must still have one row, so a count of 0 expects 1 row and a
  // count of 3 expects 3.
  EXPECT_EQ(rows, std::max<int>(1, strikes::kTargetsToComplete[level]));
}

TEST_P(LevelContent, WhatTheEatControlEatsIsInTheSceneAndItsEatenVersionInThisLevel) {
  startLevel();
  PlayerCollision& p = player();
  EXPECT_TRUE(p.isEating);
  const eating::EatRow& row = eating::kEatRows[GetParam()];
  // The row lists prey by choice of animal and may repeat an index. The set checks each one once,
  // and the "no prey" mark is removed because it is not an array index.
  std::set<int> prey(row.prey.begin(), row.prey.end());
  prey.erase(eating::kNoPrey);
  for (int k : prey) {
    ASSERT_LT(k, static_cast<int>(p.EatAnimals.size()));
    ASSERT_NE(p.Animals[k].get(), nullptr) << k;
    SceneObject* eaten = p.EatAnimals[k].get();
    ASSERT_NE(eaten, nullptr) << k;
    // The eaten version must start hidden, since showing it is what eating does.
    EXPECT_FALSE(eaten->activeSelf()) << eaten->path();
    // Where an index serves two levels' rows, its eaten version lies in one of them.
    if (k != row.preyInWater) {
      EXPECT_TRUE(inGroup(eaten)) << eaten->path();
    }
  }
}

TEST_P(LevelContent, TheEatControlIsUpInPlayAndEatingShowsTheMealInThisLevel) {
  startLevel();
  advance(2.1);
  GameManager& game = *scene().find<GameManager>();
  game.StartOk();
  frame();
  SceneObject* attack = game.Player_Buttons[0].get();
  SceneObject* eat = game.Player_Buttons[1].get();
  ASSERT_NE(eat, nullptr);
  EXPECT_EQ(attack->name().str(), "Attack");
  EXPECT_EQ(eat->name().str(), "Eat");
  EXPECT_TRUE(attack->activeInHierarchy());
  EXPECT_TRUE(eat->activeInHierarchy());
  PlayerButton& buttons = *scene().find<PlayerButton>();
  const eating::EatRow& row = eating::kEatRows[GetParam()];
  // Looks up the meal with the control's own current character, so the expectation follows the
  // same choice that Eating() is about to act on.
  const int k = eating::preyOf(row, buttons.getcharacter, false);
  std::vector<std::pair<SceneObject*, bool>> before;
  // The active flags are recorded before Eating(), as the branch without prey has to compare the
  // level with its earlier state.
  for (SceneObject* o : content()) before.emplace_back(o, o->activeSelf());
  buttons.Eating();
  frame();
  if (k == eating::kNoPrey) {
    // The table gives this choice nothing here: the level is left as it was.
    EXPECT_FALSE(game.success_canvas);
    ASSERT_EQ(content().size(), before.size());
    for (const auto& [o, active] : before) EXPECT_EQ(o->activeSelf(), active) << o->path();
    // Stops here because k is no index into EatAnimals in this branch.
    return;
  }
  SceneObject* meal = player().EatAnimals[k].get();
  // Checked through the whole hierarchy: a meal switched on under an inactive parent would still
  // not be visible.
  EXPECT_TRUE(meal->activeInHierarchy()) << meal->path();
  EXPECT_TRUE(inGroup(meal)) << meal->path();
}

// A meal that does not win the level outright must not take one of its strike targets away: the
// kills would then never add up and the level could not be won.
TEST_P(LevelContent, EatingNeverTakesAStrikeTargetTheLevelStillNeeds) {
  startLevel();
  const PlayerButton& buttons = *scene().find<PlayerButton>();
  const eating::EatRow& row = eating::kEatRows[GetParam()];
  const int k = eating::preyOf(row, buttons.getcharacter, false);
  // Nothing is at stake when there is no meal, or when the meal itself wins the level and the
  // remaining kills no longer matter.
  if (k == eating::kNoPrey || row.then == eating::Then::kLevelSuccess) return;
  for (const strikes::Row& strike : strikes::kRows) {
    // The prey index k points into Animals. Rows for civilians index Characters, where the same
    // number means a different object, so they are skipped.
    if (strike.level != GetParam() || !strike.animal) continue;
    EXPECT_NE(strike.victim, k) << "the meal is strike target " << int(strike.tag);
  }
}

// Whether the creature stands within `reach` of the zone's box, on the ground plane.
bool near(const SceneObject& zone, const SceneObject& creature, float reach) {
  // Works from the collider's size and the zone's position alone, without rotation, scale or a
  // collider offset. With a 20 by 10 box at the origin and a reach of 4, x may go up to 14 and z
  // up to 9. The zone must have a BoxCollider.
  const glm::vec3 half = zone.getComponent<BoxCollider>()->size * 0.5f;
  const glm::vec3 d = creature.transform().position() - zone.transform().position();
  return std::abs(d.x) <= half.x + reach && std::abs(d.z) <= half.z + reach;
}

TEST_P(LevelContent, EachRunZoneOfTheTablesStandsWithItsAlertZoneAndMarkersByItsPrey) {
  startLevel();
  const int level = GetParam();
  PlayerCollision& p = player();
  const char* const runTags[] = {"AnimalRunFast", "AnimalRunFast1", "AnimalRunFast2"};
  const char* const alertTags[] = {"AnimalAlert", "AnimalAlert1", "AnimalAlert2"};
  for (int z = 0; z < 3; ++z) {
    // The tables are picked by zone first and then by level, in the same order as the two tag
    // lists above.
    const zones::RunRow& row = (*zones::kRunZones[z])[level];
    SceneObject* run = scene().findWithTag(Name(runTags[z]));
    SceneObject* alert = scene().findWithTag(Name(alertTags[z]));
    // A negative marker means that the level does not use this zone, so no object with its tag may
    // be found.
    if (row.marker < 0) {
      EXPECT_EQ(run, nullptr) << runTags[z];
      continue;
    }
    ASSERT_NE(run, nullptr) << runTags[z];
    ASSERT_NE(alert, nullptr) << alertTags[z];
    EXPECT_TRUE(inGroup(run) && inGroup(alert));
    // One marker index serves both arrays, so it must be valid in each.
    for (const auto* markers : {&p.alertMarkers, &p.runMarkers}) {
      ASSERT_LT(row.marker, static_cast<int>(markers->size()));
      SceneObject* marker = (*markers)[row.marker].get();
      ASSERT_NE(marker, nullptr) << "marker " << int(row.marker);
      EXPECT_TRUE(inGroup(marker) && marker->activeInHierarchy()) << marker->path();
    }
    for (int t = 0; t < row.running.count; ++t) {
      const zones::Target& target = row.running.list[t];
      // The pool decides which array the index belongs to; the same number in the other one would
      // be another creature.
      const auto& array = target.pool == zones::Pool::Animals ? p.Animals : p.Characters;
      SceneObject* creature = array[target.index].get();
      ASSERT_NE(creature, nullptr) << "index " << int(target.index);
      EXPECT_TRUE(inGroup(creature)) << creature->path();
      // Within its zones' reach: the run zone stops short of it so a careful approach from the
      // far side frightens nothing, the alert zone takes it in.
      EXPECT_TRUE(near(*run, *creature, 4.0f)) << creature->path();
      EXPECT_TRUE(near(*alert, *creature, 0.0f)) << creature->path();
    }
  }
}

TEST_P(LevelContent, EveryCreatureStartsOnTheNavmesh) {
  startLevel();
  int agents = 0;
  for (SceneObject* o : content()) {
    // Inactive objects are passed over, so hidden ones need not stand on the mesh.
    if (auto* agent = o->getComponent<NavMeshAgent>(); agent && o->activeInHierarchy()) {
      ++agents;
      EXPECT_TRUE(agent->onNavMesh()) << o->path();
    }
  }
  // Guards against a level without active agents, where the loop would check nothing.
  EXPECT_GT(agents, 0);
}

TEST_P(LevelContent, EveryFightingAnimalWaitsWithAnEmptyChaseSlotPerAnimal) {
  startLevel();
  for (SceneObject* o : content()) {
    auto* hunter = o->getComponent<FightingAnimal>();
    if (!hunter) continue;
    EXPECT_EQ(hunter->Player.size(), 4u) << o->path();
    ASSERT_EQ(hunter->Player1.size(), 4u) << o->path();
    // The slots are empty until a chase begins; the next test expects slot 0 to hold the played
    // animal after one.
    for (const auto& slot : hunter->Player1) EXPECT_EQ(slot.get(), nullptr) << o->path();
    ASSERT_NE(hunter->cameraRotate.get(), nullptr) << o->path();
    EXPECT_TRUE(inGroup(hunter->cameraRotate.get()));
    const MinimapMarker* marker = o->getComponent<MinimapMarker>();
    ASSERT_NE(marker, nullptr) << o->path();
    EXPECT_EQ(marker->icon, "threat") << o->path() << ": a threat is told apart by its shape";
  }
}

TEST_P(LevelContent, EveryFightingAnimalRunsDownAPlayerWhoComesNear) {
  startLevel();
  advance(2.1);
  GameManager& game = *scene().find<GameManager>();
  game.StartOk();
  std::vector<FightingAnimal*> hunters;
  for (SceneObject* o : content()) {
    if (auto* h = o->getComponent<FightingAnimal>()) hunters.push_back(h);
  }
  SceneObject& spot = scene().createObject("Spot");
  for (FightingAnimal* h : hunters) {
    // Ten units off, on open ground beside it: within its chase radius.
    const glm::vec3 at = h->object().transform().position();
    // The spot is moved towards x = 0, away from the nearer side edge: a hunter at x = 25 gets the
    // player at 15, one at -25 gets it at -15.
    spot.transform().setPosition(at + glm::vec3(at.x > 0 ? -10.0f : 10.0f, 0.0f, 0.0f));
    ASSERT_TRUE(teleportToObject(scene(), spot));
    // Refilled for each hunter, so that damage from an earlier one cannot satisfy the check below.
    game.playerLife->setFillAmount(1.0f);
    // The time limit ends the loop if the hunter never bites, and the expectation after it then
    // reports which one failed.
    const double deadline = now() + 10.0;
    while (game.playerLife->fillAmount() == 1.0f && now() < deadline) frame();
    EXPECT_LT(game.playerLife->fillAmount(), 1.0f) << h->object().path();
    EXPECT_EQ(h->Player1[0].get(), game.Player[0].get()) << h->object().path();
    // Out of everyone's reach again before the next one.
    spot.transform().setPosition(glm::vec3(0.0f));
    ASSERT_TRUE(teleportToObject(scene(), spot));
    advance(0.6);
  }
}

class LevelCameras : public FlowGame {};

TEST_F(LevelCameras, TheTimeOutsOrbitCircleTheAnimalWhereverItStandsAndTheMapTurnsWithItsMesh) {
  start();
  // Set between start() and playLevel(), so that the level starts with animal 2 and the checks
  // below use index 2.
  InAppurchaseGlobals::count = 2;
  GameManager& game = playLevel(9);
  SceneObject* animal = game.Player[2].get();
  EXPECT_EQ(scene().find<MinimapCam>()->player.get(), animal->child(0));
  EXPECT_EQ(scene().find<PlayerCollision>()->cameraRotate.get(),
            scene().findObject("Cameras/RotateCamera2"));

  SceneObject* far = scene().findObject("Levels/Level9/Tiger");  // a far corner of the town
  // Moved away from the spawn first, so an orbit still centred there would show up as a wrong
  // distance.
  ASSERT_TRUE(teleportToObject(scene(), *far));
  // The time-out ending is expected at 1, not 0, which is also why the church test takes a timer
  // above 1 as time left.
  game.timer = 1.0f;
  frame();
  SceneObject* orbit = game.RotateCamera[2].get();
  ASSERT_TRUE(orbit->activeInHierarchy());
  const float distance =
      glm::length(orbit->transform().position() - animal->transform().position());
  // Comparing lengths makes the check independent of how far the camera has turned: an offset of
  // (0, 3, 4) has length 5, so distances from 4.5 to 5.5 pass.
  EXPECT_NEAR(distance, glm::length(orbit->getComponent<CameraRotate>()->offset), 0.5f);
}

// The levels with civilians, and the run zone from whose middle a frightened civilian that
// nobody chases runs into the churchyard.
struct Escape {
  int level;
  // Name of a direct child of the level's group: level 1 with "SquareRun" gives
  // "Levels/Level1/SquareRun".
  const char* zone;
};

class ChurchEscape : public FlowGame, public ::testing::WithParamInterface<Escape> {};

TEST_P(ChurchEscape, AFrightenedCivilianNobodyChasesReachesTheChurchAndFailsTheLevel) {
  const Escape& e = GetParam();
  start();
  GameManager& game = playLevel(e.level);
  SceneObject* zone = scene().findObject("Levels/Level" + std::to_string(e.level) + "/" + e.zone);
  ASSERT_NE(zone, nullptr);
  // Standing in the zone is the only thing the player does; no stick input follows, so nobody
  // gives chase.
  ASSERT_TRUE(teleportToObject(scene(), *zone));
  const double deadline = now() + 30.0;
  while (!game.fail_canvas && now() < deadline) frame();
  // The loop also ends after 30 seconds, so this tells an escape from a timeout.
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

// The range leaves out its upper end, so the cases run from Level0 to Level9.
INSTANTIATE_TEST_SUITE_P(Levels, LevelContent, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& level) {
                           return "Level" + std::to_string(level.param);
                         });

}  // namespace
}  // namespace qv::test
