/*
 * Checks what eating does by building a scene for one level and prey, setting the player's flags,
 * calling Eating() and letting time run. The call swaps the live prey for its eaten version; some
 * levels are won at once, others count the prey in `eat` a second later and are won when the last
 * one needed is counted. Half a second after a win the HUD and controls are retired. Tests that
 * build more than once call newScene() first, so that each meal starts from an untouched scene.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "eating/eat_scene.h"

namespace qv::test {
namespace {

// kWonAtOnce means the win is there after the first frame and the `eat` targets stay as built.
// kCountedLater means the eaten version goes and one target changes within a second. kNothing
// means no swap, no count and no win.
enum class After { kNothing, kWonAtOnce, kCountedLater };

struct EatCase {
  int level;
  int getcharacter;
  bool inWater;
  int prey;        // the index swapped, or -1
  bool destroyed;  // the live prey object is gone
  After after;
};

std::string caseName(const EatCase& c) {
  return "Level" + std::to_string(c.level) + "Prey" + std::to_string(c.getcharacter) +
         (c.inWater ? "InWater" : "OnLand");
}

// Rows that count later also destroy the live prey; rows that win at once only hide it. Characters
// 0 and 4 and levels 10 and -1 lie outside the range and must leave the scene alone. Each row
// needs its own mix of level, character and water, because the test name is made from these and
// must be unique.
const EatCase kCases[] = {
    {0, 1, false, 0, false, After::kWonAtOnce},    {0, 3, true, 0, false, After::kWonAtOnce},
    {1, 2, false, 1, false, After::kWonAtOnce},    {2, 3, true, 2, false, After::kWonAtOnce},
    {3, 1, false, 3, true, After::kCountedLater},  {3, 2, true, 4, true, After::kCountedLater},
    {3, 3, false, -1, false, After::kNothing},     {4, 1, false, 5, true, After::kCountedLater},
    {4, 2, false, 6, true, After::kCountedLater},  {5, 1, false, 7, false, After::kWonAtOnce},
    {5, 2, true, 4, false, After::kWonAtOnce},     {5, 3, true, 4, false, After::kWonAtOnce},
    {6, 2, false, 9, true, After::kCountedLater},  {7, 1, true, 10, true, After::kCountedLater},
    {8, 2, false, 13, true, After::kCountedLater}, {8, 3, false, -1, false, After::kNothing},
    {9, 1, false, 14, true, After::kCountedLater}, {9, 3, false, 16, true, After::kCountedLater},
    {1, 0, false, -1, false, After::kNothing},     {2, 4, false, -1, false, After::kNothing},
    {10, 1, false, -1, false, After::kNothing},    {-1, 1, false, -1, false, After::kNothing},
};

class EatAction : public EatScene, public ::testing::WithParamInterface<EatCase> {
 protected:
  // Every prey and eaten version that is not `prey` as the scene made it.
  void expectOthersUntouched(int prey) {
    // With prey -1 no index is skipped, so the whole set is checked.
    for (int i = 0; i < kPrey; ++i) {
      if (i == prey) continue;
      EXPECT_TRUE(preyShown(i)) << "prey " << i;
      EXPECT_FALSE(eatenShown(i)) << "eaten " << i;
    }
  }
};

TEST_P(EatAction, SwapsTheLevelsPreyAndWinsOrCountsIt) {
  const EatCase& c = GetParam();
  build(c.level, c.getcharacter);
  player_->isWaterTrigger = c.inWater;
  button_->Eating();
  frame();
  expectOthersUntouched(c.prey);
  if (c.prey >= 0) {
    EXPECT_TRUE(eatenShown(c.prey));
    EXPECT_FALSE(preyShown(c.prey));
    EXPECT_EQ(preyDestroyed(c.prey), c.destroyed);
  }
  EXPECT_EQ(won(), c.after == After::kWonAtOnce);

  seconds(1.0);
  if (c.after == After::kCountedLater) {
    EXPECT_FALSE(eatenShown(c.prey)) << "the meal is over";
    // The targets start as 1, 0, 1 and `done` holds the opposite of each, so a target equals its
    // `done` value only once it was counted. Character 2 turns them into 1, 1, 1: only the middle
    // one matches, at index getcharacter - 1.
    const int32_t targets[] = {button_->eat[0], button_->eat[1], button_->eat[2]};
    const int32_t done[] = {0, 1, 0};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(targets[k] == done[k], k == c.getcharacter - 1) << "target " << k;
    }
    EXPECT_FALSE(won()) << "one prey of two or three";
    EXPECT_FALSE(button_->isEating);
  } else {
    EXPECT_EQ(button_->eat[0], 1);
    EXPECT_EQ(button_->eat[1], 0);
    EXPECT_EQ(button_->eat[2], 1);
    EXPECT_EQ(won(), c.after == After::kWonAtOnce);
  }
}

INSTANTIATE_TEST_SUITE_P(ByLevelAndPrey, EatAction, ::testing::ValuesIn(kCases),
                         [](const auto& row) {
                           std::string name = caseName(row.param);
                           for (char& ch : name) {
                             // Test names may hold only letters, digits and underscores, so level
                             // -1 with prey 1 becomes "LevelM1Prey1OnLand".
                             if (ch == '-') ch = 'M';
                           }
                           return name;
                         });

TEST_F(EatScene, WithoutThePlayersEatFlagNothingHappens) {
  build(3, 1);
  player_->isEating = false;
  // The button's own flag is raised and the controls are allowed back, so the player's flag is the
  // one thing that holds the meal off.
  button_->isEating = true;
  player_->enemyEat[0] = true;
  button_->Eating();
  seconds(2.0);
  for (int i = 0; i < kPrey; ++i) {
    EXPECT_TRUE(preyShown(i)) << "prey " << i;
    EXPECT_FALSE(eatenShown(i)) << "eaten " << i;
  }
  EXPECT_EQ(button_->eat[0], 1);
  EXPECT_TRUE(button_->isEating);
  EXPECT_FALSE(won());
  // Control 3 starts hidden. Control 4 still showing is the telling one, since a finished meal
  // takes it away.
  for (int i = 0; i < kControls; ++i) EXPECT_EQ(shown(i), i != 3) << "control " << i;
}

TEST_F(EatScene, ReleasingTheEatControlKeepsTheEatFlag) {
  build(3, 1);
  button_->Start_Eating();
  button_->Stop_Eating();
  // Letting go does not lower the flag; the end of a counted meal does, while the level still has
  // prey to eat.
  EXPECT_TRUE(button_->isEating);
}

TEST_F(EatScene, LevelZeroPrintsItsDebugLineOnLandOnly) {
  for (bool water : {false, true}) {
    newScene("Eating");
    build(0, 1);
    player_->isWaterTrigger = water;
    ::testing::internal::CaptureStdout();
    button_->Eating();
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), water ? "" : "OK : \n") << water;
    EXPECT_TRUE(won());
  }
  newScene("Eating");
  build(1, 1);
  ::testing::internal::CaptureStdout();
  button_->Eating();
  std::fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// Level 4's strikes also count eat2 and eat3, but eating its two prey wins it on its own.
TEST_F(EatScene, LevelFourIsWonByItsTwoPreyWhateverTheStrikeTargets) {
  // The two meals count in eat[0] and eat[1], so all four settings of eat[2] and eat[3] must give
  // the same result.
  const int32_t strikeTargets[][2] = {{1, 0}, {0, 1}, {1, 1}, {0, 0}};
  for (const auto& [eat2, eat3] : strikeTargets) {
    newScene("Eating");
    build(4, 1);
    button_->eat[2] = eat2;
    button_->eat[3] = eat3;
    button_->isEating = true;
    button_->Eating();
    seconds(1.0);
    EXPECT_FALSE(won());
    EXPECT_FALSE(button_->isEating) << "the first prey does not finish the level";
    // The first meal lowered the flag; it is raised again so that the last check can tell a flag
    // left alone from one lowered.
    button_->isEating = true;
    button_->getcharacter = 2;
    button_->Eating();
    seconds(1.0);
    EXPECT_TRUE(won()) << "eat2 " << eat2 << " eat3 " << eat3;
    EXPECT_TRUE(button_->isEating) << "the last prey leaves the eat flag raised";
  }
}

TEST_F(EatScene, TheFinalLevelNeedsAllThreePrey) {
  // Starts with the third prey and ends with the second, so the win cannot depend on eating them
  // in order.
  build(9, 3);
  button_->Eating();
  seconds(1.0);
  EXPECT_EQ(button_->eat[2], 0);
  button_->getcharacter = 1;
  button_->Eating();
  seconds(1.0);
  EXPECT_FALSE(won());
  button_->isEating = true;
  button_->getcharacter = 2;
  button_->Eating();
  // 0.95 s and then 0.1 s more fall on either side of the one-second count.
  seconds(0.95);
  EXPECT_FALSE(won()) << "counted a second after the meal";
  seconds(0.1);
  EXPECT_TRUE(won());
  EXPECT_TRUE(button_->isEating);
}

struct ControlsCase {
  bool enemyEat;
  bool enemyEat1;
  bool inWater;
  std::vector<bool> shownAfter;  // controls 0..4 once the meal is over
};

class ControlsAfterEating : public EatScene, public ::testing::WithParamInterface<ControlsCase> {};

TEST_P(ControlsAfterEating, TheEatControlGoesAndTheOthersComeBackOnlyIfAllowed) {
  const ControlsCase& c = GetParam();
  build(6, 1);
  // Controls 0 to 3 are hidden first, so one that shows afterwards was brought back by the meal.
  // Control 4 is left alone, so its absence shows that the meal took it away.
  for (int i = 0; i < 4; ++i) game_->Player_Buttons[i]->setActive(false);
  player_->enemyEat[0] = c.enemyEat;
  player_->enemyEat[1] = c.enemyEat1;
  player_->isWaterTrigger = c.inWater;
  button_->Eating();
  seconds(1.0);
  std::vector<bool> after;
  for (int i = 0; i < kControls; ++i) after.push_back(shown(i));
  EXPECT_EQ(after, c.shownAfter);
}

// Either enemy flag is enough to bring controls 0 and 1 back, with control 2 on land or control 3
// in water. With neither flag all five stay hidden.
INSTANTIATE_TEST_SUITE_P(
    ByEnemyFlags, ControlsAfterEating,
    ::testing::Values(ControlsCase{false, false, false, {false, false, false, false, false}},
                      ControlsCase{false, false, true, {false, false, false, false, false}},
                      ControlsCase{true, false, false, {true, true, true, false, false}},
                      ControlsCase{false, true, true, {true, true, false, true, false}},
                      ControlsCase{true, true, true, {true, true, false, true, false}}),
    [](const auto& row) {
      const ControlsCase& c = row.param;
      return std::string(c.enemyEat ? "EnemyEat" : "") + (c.enemyEat1 ? "EnemyEat1" : "") +
             (!c.enemyEat && !c.enemyEat1 ? "NoEnemyEat" : "") + (c.inWater ? "InWater" : "OnLand");
    });

TEST_F(EatScene, TheWinRetiresTheHudAndControlsHalfASecondLater) {
  build(1, 1);
  button_->Eating();
  EXPECT_TRUE(won());
  // Just short of the half second; the 0.1 s further down brings it to 0.55 s, past the
  // retirement.
  seconds(0.45);
  EXPECT_TRUE(game_->PlayerControl->activeSelf());
  EXPECT_FALSE(player_->cameraRotate->activeSelf());
  seconds(0.1);
  const char* hidden[] = {"Score1", "Timer1", "PlayerLife1", "Pause1"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(game_->Maincanvas->child(i)->getComponent<AnimatorComponent>()->currentState(),
              hidden[i]);
  }
  EXPECT_EQ(game_->camButton->getComponent<AnimatorComponent>()->currentState(), "Cam1");
  for (int i = 0; i < kControls; ++i) EXPECT_FALSE(shown(i)) << "control " << i;
  EXPECT_FALSE(game_->PlayerControl->activeSelf());
  EXPECT_FALSE(game_->Minimap->activeSelf());
  EXPECT_FALSE(game_->PlayerCam->activeSelf());
  EXPECT_TRUE(player_->cameraRotate->activeSelf());
}

// A scene that left its arrays and HUD empty loses the swaps and the retirement, not the level.
TEST_F(EatScene, MissingSceneReferencesAreSkipped) {
  build(3, 1);
  player_->Animals.clear();
  player_->EatAnimals.clear();
  game_->Player_Buttons.clear();
  game_->Maincanvas = nullptr;
  game_->camButton = nullptr;
  player_->cameraRotate = nullptr;
  // Allows the controls back, so the end of the meal has to cope with the emptied Player_Buttons.
  player_->enemyEat[0] = true;
  // Marks the second prey as already eaten, so this one meal finishes level 3.
  button_->eat[1] = 1;
  button_->Eating();
  // One second for the meal and half a second for the retirement, with 0.1 s to spare.
  seconds(1.6);
  EXPECT_TRUE(won());
  EXPECT_FALSE(game_->Minimap->activeSelf());

  // Now even the game manager is gone: the meal must run through its second without it and leave
  // eat[1] at the 1 set above.
  button_->Game = nullptr;
  button_->getcharacter = 2;
  button_->Eating();
  seconds(1.0);
  EXPECT_EQ(button_->eat[1], 1);
}

}  // namespace
}  // namespace qv::test
