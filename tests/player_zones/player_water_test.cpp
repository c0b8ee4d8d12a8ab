/*
 * Walks the player into the water zone, and in some rows out again, then checks the image and
 * visibility of the three action controls. Each row sets the playing flag and the enemy gates
 * before a contact, because the contact reads them at that moment. The player's own isWaterTrigger
 * follows the contact in all rows, even where the controls must stay as they were.
 */
#include "player_zones/zone_scene.h"

namespace qv::test {
namespace {

// The controls start on land: attack and jump shown with their land images, swim hidden.
struct WaterRow {
  const char* name;
  bool playingOnEnter;
  // On entry either gate is enough to show the third control with its swim image. With both false,
  // attack and jump still change but the third stays hidden with its land image.
  bool enemyDeath;
  bool enemyEat;
  bool leaves;  // then leaves the water, first setting the two below
  bool playingOnLeave;
  bool enemyDeathOnLeave;
  // Both arrays use the index of Player_Buttons: 0 is attack, 1 is jump, 2 is the control that
  // holds the swim or eat image.
  std::array<const char*, 3> images;
  std::array<bool, 3> shown;
};

// Lets the test framework print a row by name when a case fails.
std::ostream& operator<<(std::ostream& os, const WaterRow& r) {
  return os << r.name;
}

// clang-format off
const WaterRow kWaterRows[] = {
    {"EnterWhilePlaying",          true,  true,  false, false, false, false,
     {"buttons/water_attack", "buttons/water_jump", "buttons/water_swim"}, {true, false, true}},
    {"EnterWithBothGatesDown",     true,  false, false, false, false, false,
     {"buttons/water_attack", "buttons/water_jump", "buttons/land_eat"},   {true, false, false}},
    {"EnterWithTheEatGate",        true,  false, true,  false, false, false,
     {"buttons/water_attack", "buttons/water_jump", "buttons/water_swim"}, {true, false, true}},
    // Instruction panel or pause: only isWaterTrigger changes.
    {"EnterWhileCountdownStopped", false, true,  true,  false, false, false,
     {"buttons/land_attack", "buttons/land_jump", "buttons/land_eat"},     {true, true, false}},
    {"LeaveWhilePlaying",          true,  true,  false, true,  true,  true,
     {"buttons/land_attack", "buttons/land_jump", "buttons/land_eat"},     {true, true, false}},
    {"LeaveWithEnemyDeathFalse",   true,  true,  false, true,  true,  false,
     {"buttons/water_attack", "buttons/water_jump", "buttons/water_swim"}, {true, false, true}},
    {"LeaveWhileCountdownStopped", true,  true,  false, true,  false, true,
     {"buttons/water_attack", "buttons/water_jump", "buttons/water_swim"}, {true, false, true}},
};
// clang-format on

class WaterRules : public ZoneScene, public ::testing::WithParamInterface<WaterRow> {};

TEST_P(WaterRules, SwapsTheActionControlsOnlyWhilePlaying) {
  const WaterRow& row = GetParam();
  build();
  game_->level_no = 3;
  game_->timecheck = row.playingOnEnter;
  player_->enemyDeath = row.enemyDeath;
  player_->enemyEat[0] = row.enemyEat;
  SceneObject& water = zone("isWaterTrigger");
  enter(water);
  EXPECT_TRUE(player_->isWaterTrigger);
  if (row.leaves) {
    // Set between the two contacts, so a row can enter while playing and leave while stopped; the
    // controls then keep their water look though the flag falls. enemyEat keeps its value from
    // entry.
    game_->timecheck = row.playingOnLeave;
    player_->enemyDeath = row.enemyDeathOnLeave;
    leave(water);
    EXPECT_FALSE(player_->isWaterTrigger);
  }
  for (int i = 0; i < 3; ++i) {
    SceneObject& control = *game_->Player_Buttons[i].get();
    EXPECT_EQ(control.getComponent<Image>()->sprite, row.images[i]) << "control " << i;
    EXPECT_EQ(control.activeSelf(), row.shown[i]) << "control " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Water, WaterRules, ::testing::ValuesIn(kWaterRows),
                         [](const ::testing::TestParamInfo<WaterRow>& p) {
                           return std::string(p.param.name);
                         });

TEST_F(ZoneScene, WaterWithoutALevelControllerOnlyTracksThePlayer) {
  build();
  // The controls are reached through the level controller, so without one the flag still follows
  // the player and the land image stays.
  player_->Game = nullptr;
  SceneObject& water = zone("isWaterTrigger");
  enter(water);
  EXPECT_TRUE(player_->isWaterTrigger);
  leave(water);
  EXPECT_FALSE(player_->isWaterTrigger);
  EXPECT_EQ(game_->Player_Buttons[0]->getComponent<Image>()->sprite, "buttons/land_attack");
}

}  // namespace
}  // namespace qv::test
