#include <array>
#include <ostream>
#include <vector>

#include "prey/prey_scene.h"

namespace qv::test {
namespace {

struct Flag {
  const char* name;
  bool value;
};

// Each grazing class as the level designer knows it: the fright flag it watches (0 is isRunFast,
// 5 isRunFast5), the flags it holds once the scene has started (all others keep the controller's
// default, false), and the two flags water sets on entering (none: it ignores water).
struct GrazingCase {
  const char* className;
  int frightFlag;
  std::vector<Flag> atStart;
  std::vector<Flag> inWater;
};

std::ostream& operator<<(std::ostream& os, const GrazingCase& c) {
  return os << c.className;
}

const std::vector<Flag> kEating = {{"isIdle", false}, {"isEating", true}};
const std::vector<Flag> kWade = {{"isJump", true}, {"isGallop", false}};

const GrazingCase kGrazingCases[] = {
    {"BuffaloCollision", 0, kEating, {}},
    {"CowCollision", 1, kEating, kWade},
    {"CowCollision1", 5, kEating, kWade},
    {"CrocodileCollision", 0, kEating, {{"isSwimTail", true}, {"isRun", false}}},
    {"GazelleCollision", 0, {}, {{"isRunWithJump", true}, {"isRunFast", false}}},
    {"GiraffeCollision", 1, {{"isDrinking", true}, {"isEating", false}}, {}},
    {"GoatCollision", 0, kEating, kWade},
    {"GoatCollision1", 1, kEating, kWade},
    {"GorillaCollision1",
     0,
     {{"isIdle", false}, {"isEat", true}},
     {{"isJump", true}, {"isRun", false}}},
    {"PigCollision", 0, kEating, kWade},
    {"PigCollision1", 1, kEating, kWade},
    {"SheepCollision", 2, kEating, kWade},
    {"ZebraCollision", 0, kEating, kWade},
};

// Every flag any class touches at start or in water.
constexpr std::array<const char*, 12> kWatched = {
    "isIdle", "isEating",   "isDrinking", "isEat",         "isJump",  "isGallop",
    "isRun",  "isSwimTail", "isRunFast",  "isRunWithJump", "isIdle1", "isAngry"};

class GrazingClass : public PreyScene, public ::testing::WithParamInterface<GrazingCase> {
 protected:
  // Every watched flag as the controller holds it, after applying `flags` over `base`.
  static std::vector<bool> expected(const std::vector<Flag>& base, const std::vector<Flag>& flags,
                                    bool invert = false) {
    std::vector<bool> out;
    for (const char* name : kWatched) {
      bool v = false;
      for (const Flag& f : base)
        if (std::string_view(f.name) == name) v = f.value;
      for (const Flag& f : flags)
        if (std::string_view(f.name) == name) v = f.value != invert;
      out.push_back(v);
    }
    return out;
  }
  static std::vector<bool> actual(const SceneObject& o) {
    std::vector<bool> out;
    for (const char* name : kWatched) out.push_back(animator(o).getBool(name));
    return out;
  }
};

TEST_P(GrazingClass, StartsInItsPoseAndTakesToWaterAsItsKindDoes) {
  SceneObject& animal = creature(GetParam().className);
  SceneObject& water = zone("WaterTrigger");
  SceneObject& other = zone("isWaterTrigger");  // the player's water: not the creatures'
  begin();
  const std::vector<Flag>& start = GetParam().atStart;
  EXPECT_EQ(actual(animal), expected({}, start));

  touch(animal, other);
  EXPECT_EQ(actual(animal), expected({}, start));
  touch(animal, water);
  EXPECT_EQ(actual(animal), expected(start, GetParam().inWater));
  touch(animal, water, false);
  EXPECT_EQ(actual(animal), expected(start, GetParam().inWater, true));
}

TEST_P(GrazingClass, FleesOnlyWhileItsOwnFrightFlagIsRaised) {
  SceneObject& animal = creature(GetParam().className, {10.0f, 0.0f, 4.0f});
  begin();
  movePlayer({7.0f, 0.0f, 0.0f});
  for (int k = 0; k < 6; ++k) {
    player_->isRunFast[k] = k != GetParam().frightFlag;
  }
  frame();
  EXPECT_EQ(destination(animal), glm::vec3(10.0f, 0.0f, 4.0f)) << "fled on another's flag";

  player_->isRunFast[GetParam().frightFlag] = true;
  frame();
  EXPECT_EQ(destination(animal), glm::vec3(13.0f, 0.0f, 8.0f));
}

INSTANTIATE_TEST_SUITE_P(AllClasses, GrazingClass, ::testing::ValuesIn(kGrazingCases),
                         [](const auto& row) { return std::string(row.param.className); });

}  // namespace
}  // namespace qv::test
