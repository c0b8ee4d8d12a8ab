#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "bot/autoplay_run.h"
#include "bot/bot_skill.h"
#include "platform/core/globals.h"
#include "run/game.h"
#include "support/source_tree.h"

namespace qv {
namespace {

using test::sourceAssets;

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
std::string playLevel(int level, int animal, std::uint32_t seed, int& status,
                      const std::filesystem::path& assets = sourceAssets()) {
  globals().resetAll();
  RunFolder folder;
  GameOptions options;
  options.dataDir = folder.path();
  options.assetsDir = assets;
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

// A copy of the shipped assets in which the creatures that `is` picks run at `speed` units per
// second, and (`huntFromAnywhere`) fighting animals chase from anywhere on their level.
std::filesystem::path fasterAssets(const std::filesystem::path& folder,
                                   const std::function<bool(const nlohmann::json&)>& is,
                                   float speed, bool huntFromAnywhere) {
  std::filesystem::copy(sourceAssets(), folder, std::filesystem::copy_options::recursive);
  const auto file = folder / "scenes" / "MainScene.json";
  auto scene = nlohmann::json::parse(std::ifstream(file));
  const std::function<void(nlohmann::json&)> patch = [&](nlohmann::json& object) {
    if (object.contains("components")) {
      bool picked = false;
      for (const auto& c : object["components"]) picked = picked || is(c);
      for (auto& c : object["components"]) {
        if (!picked || !c.contains("fields")) continue;
        if (c.value("type", "") == "NavMeshAgent") c["fields"]["speed"] = speed;
        if (huntFromAnywhere && c["fields"].contains("Player1"))
          c["fields"]["EnemyDistanceRun"] = 300.0;
      }
    }
    if (object.contains("children"))
      for (auto& child : object["children"]) patch(child);
  };
  for (auto& root : scene["objects"]) patch(root);
  std::ofstream(file) << scene.dump();
  return folder;
}

// A fighting animal is the component that fills chase slots; a civilian, a Civilian_ class.
bool fighter(const nlohmann::json& c) {
  return c.contains("fields") && c["fields"].contains("Player1");
}
bool civilian(const nlohmann::json& c) {
  return c.value("type", "").rfind("Civilian_", 0) == 0;
}

TEST(Autoplay, OutrunsAHuntThatCatchesAnAnimalRunningStraight) {
  if (!levelHasContent(7)) GTEST_SKIP() << "level 7 has no content yet";
  RunFolder folder;
  const auto assets = fasterAssets(folder.path() / "assets", fighter, 9.0f, true);
  // Lions, hyenas and a cheetah between the kraal and the spawn: steering round them is what
  // keeps the animal alive (steering straight at its prey, it is run down here).
  for (std::uint32_t seed : {1u, 2u}) {
    int status = 1;
    const std::string line = playLevel(7, 0, seed, status, assets);
    EXPECT_NE(line.find(": won "), std::string::npos) << line;
  }
}

TEST(Autoplay, StalksACivilianRoundToItsChurchSide) {
  if (!levelHasContent(6)) GTEST_SKIP() << "level 6 has no content yet";
  RunFolder folder;
  // Nearly as fast as the animal: a civilian frightened from the spawn side outruns it into the
  // church at the end of the street; one frightened from the church side runs away from it.
  const auto assets = fasterAssets(folder.path() / "assets", civilian, 8.0f, false);
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    int status = 1;
    const std::string line = playLevel(6, 0, seed, status, assets);
    EXPECT_NE(line.find(": won "), std::string::npos) << line;
  }
}

struct SkilledRun {
  std::string printed;    // the result line and the final state's hash
  long firstStrike = -1;  // the recorded frame in which the attack control first goes down
};

// One bot run at `skill`, recorded: what it printed, and when its thumb first held attack.
SkilledRun playAt(BotSkill skill, int level, std::uint32_t seed) {
  globals().resetAll();
  RunFolder folder;
  GameOptions options;
  options.dataDir = folder.path();
  options.assetsDir = sourceAssets();
  Game game(options);
  std::ostringstream out;
  AutoplayOptions play{level, 0, seed};
  play.skill = skill;
  play.record = folder.path() / "run.qvr";
  EXPECT_EQ(runAutoplay(game, play, out), 0) << out.str();
  SkilledRun run{out.str()};
  std::ifstream recorded(*play.record);
  std::string line;
  long frame = 0;
  // The attack control is held by pointer 1 (the tap pointer is 2).
  while (std::getline(recorded, line) && run.firstStrike < 0) {
    if (line.rfind("f ", 0) != 0) continue;
    if (line.find(" p1 ") != std::string::npos) run.firstStrike = frame;
    ++frame;
  }
  return run;
}

TEST(Autoplay, CasualSkillPlaysTheSameForASeedAndStrikesLaterThanTheExpert) {
  if (!levelHasContent(5)) GTEST_SKIP() << "level 5 has no content yet";
  // The river bank: two goats to run down, crocodiles to see coming.
  const SkilledRun casual = playAt(BotSkill::kCasual, 5, 3);
  EXPECT_EQ(playAt(BotSkill::kCasual, 5, 3).printed, casual.printed)
      << "same seed, same run, same hash";
  const SkilledRun expert = playAt(BotSkill::kExpert, 5, 3);
  EXPECT_NE(casual.printed, expert.printed);
  // The expert holds attack as soon as a goat is near; the casual player decides to strike
  // closer in and a reaction time after it sees it is close enough.
  ASSERT_GE(expert.firstStrike, 0);
  EXPECT_GT(casual.firstStrike, expert.firstStrike + 20) << casual.printed << expert.printed;
}

TEST(Autoplay, RefusesALevelOrAnimalOutsideTheGame) {
  for (auto [level, animal] : {std::pair{10, 0}, std::pair{-1, 0}, std::pair{0, 4}}) {
    int status = 0;
    EXPECT_EQ(playLevel(level, animal, 1, status), "");
    EXPECT_EQ(status, 2) << level << " " << animal;
  }
}

}  // namespace
}  // namespace qv
