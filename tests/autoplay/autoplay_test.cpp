#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "autoplay_run.h"
#include "game.h"
#include "platform/core/globals.h"

namespace qv {
namespace {

std::filesystem::path sourceAssets() {
  const char* root = std::getenv("QV_SOURCE_DIR");
  return std::filesystem::path(root ? root : ".") / "assets";
}

// Whether the play scene gives level `level` anything to play: its group under Levels holds
// objects. Levels still empty are not the bot's to win.
bool levelHasContent(int level) {
  std::ifstream in(sourceAssets() / "scenes" / "MainScene.json");
  const auto scene = nlohmann::json::parse(in);
  for (const auto& object : scene.at("objects")) {
    if (object.value("name", "") != "Levels") continue;
    for (const auto& group : object.value("children", nlohmann::json::array())) {
      if (group.value("name", "") == "Level" + std::to_string(level))
        return !group.value("children", nlohmann::json::array()).empty();
    }
  }
  return false;
}

// One bot run in a game of its own, as `quorvane --autoplay` runs it; returns what it printed.
std::string playLevel(int level, int animal, std::uint32_t seed, int& status) {
  globals().resetAll();
  RunFolder folder;
  GameOptions options;
  options.dataDir = folder.path();
  options.assetsDir = sourceAssets();
  Game game(options);
  std::ostringstream out;
  status = runAutoplay(game, {level, animal, seed}, out);
  return out.str();
}

class BotWinsLevel : public ::testing::TestWithParam<int> {};

TEST_P(BotWinsLevel, WithTheFirstAnimal) {
  const int level = GetParam();
  if (!levelHasContent(level)) GTEST_SKIP() << "level " << level << " has no content yet";
  int status = 1;
  const std::string line = playLevel(level, 0, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(line.rfind("level " + std::to_string(level) + " animal 0 seed 1: won ", 0), 0u) << line;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, BotWinsLevel, ::testing::Range(0, 10));

TEST(Autoplay, RefusesALevelOrAnimalOutsideTheGame) {
  for (auto [level, animal] : {std::pair{10, 0}, std::pair{-1, 0}, std::pair{0, 4}}) {
    int status = 0;
    EXPECT_EQ(playLevel(level, animal, 1, status), "");
    EXPECT_EQ(status, 2) << level << " " << animal;
  }
}

}  // namespace
}  // namespace qv
