#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "level/game_manager.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/store/progress_store.h"
#include "platform/ui/widgets.h"
#include "screens/in_appurchase.h"
#include "screens/level_selection.h"
#include "support/game_fixture.h"

namespace qv::test {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Stored progress is outside input: a damaged or hand-edited store, or a long-kept one near the
// limits of its 32-bit values, must play on sensibly and never be rewritten for it.
struct SavedLevelCase {
  int32_t stored;
  int32_t shown;  // the highest level level selection unlocks
};

class StoredSavedLevel : public GameFixture,
                         public ::testing::WithParamInterface<SavedLevelCase> {};

TEST_P(StoredSavedLevel, ReadsAsTheNearestLevelAndStaysStored) {
  startGame();
  services().store->setInt("SavedLevel", GetParam().stored);
  load("LevelSelection");
  EXPECT_EQ(LevelSelection::levelcount, GetParam().shown);
  for (int level = 0; level < 10; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const auto& button = at<Button>("Canvas/Container/Level" + std::to_string(level));
    EXPECT_EQ(button.interactable, level <= GetParam().shown);
  }
  EXPECT_EQ(services().store->getInt("SavedLevel"), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Limits, StoredSavedLevel,
                         ::testing::Values(SavedLevelCase{9, 9}, SavedLevelCase{10, 9},
                                           SavedLevelCase{2000000000, 9}, SavedLevelCase{kMax, 9},
                                           SavedLevelCase{-1, 0}, SavedLevelCase{-5, 0},
                                           SavedLevelCase{kMin, 0}));

class StoredCoins : public GameFixture {};

TEST_F(StoredCoins, AWinNearTheLimitStopsAtIt) {
  for (const int32_t coins : {kMax - 600, kMax - 599, kMax - 1, kMax}) {
    SCOPED_TRACE(coins);
    startGame();
    services().store->setInt("TotalScore", coins);
    load("MainScene");
    GameManager& game = at<GameManager>("GameManager");
    game.success = true;
    advance(1.1);
    EXPECT_EQ(services().store->getInt("TotalScore"), kMax);
    EXPECT_EQ(game.totalscore, kMax);
    game_.reset();
  }
}

TEST_F(StoredCoins, ARewardedVideoNearTheLimitStopsAtIt) {
  startGame();
  services().store->setInt("TotalScore", kMax - 1000);
  game_->adNetwork().script(AdFormat::Rewarded, ScriptState::Ready);
  load("InAppurchase");
  frame();
  InAppurchase& shop = at<InAppurchase>("Shop");
  shop.WatchVideo();
  advance(2.1);
  EXPECT_EQ(services().store->getInt("TotalScore"), kMax);
  EXPECT_EQ(shop.totalscore, kMax);
}

// The level number is console and scene data too: out of range it indexes no table.
class LevelNumber : public GameFixture, public ::testing::WithParamInterface<int32_t> {};

TEST_P(LevelNumber, OutOfRangeIndexesNoTable) {
  startGame();
  ASSERT_FALSE(tryLoad("MainScene"));
  GameManager& game = at<GameManager>("GameManager");
  game.level_no = GetParam();  // before the level is set up, as a console line may
  frame();
  EXPECT_EQ(game.level_no, 0) << "set up as level 0";
  advance(2.1);
  game.StartOk();
  frame();
  game.level_no = GetParam();  // during play
  game.PauseManu();
  frame();
  game.Resume();
  run(3);
  EXPECT_TRUE(game.timecheck);
}

INSTANTIATE_TEST_SUITE_P(Limits, LevelNumber, ::testing::Values(-1, 10, 77, kMin, kMax));

}  // namespace
}  // namespace qv::test
