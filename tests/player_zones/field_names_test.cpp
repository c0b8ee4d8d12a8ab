/*
 * Checks that the player components expose their fields under fixed names, and that those names
 * reach the right members. The parameterized test compares a class's registered field table with
 * an expected list. The other two load a small scene text through the same tables, and read the
 * defaults of components built directly. Scene files depend on these names, so renaming,
 * reordering or adding a field has to be matched in the list here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/component_type.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/engine/register_platform.h"
#include "player/player_button.h"
#include "player/player_collision.h"
#include "run/register_game.h"

namespace qv::test {
namespace {

using Names = std::vector<std::string>;

// Returns the names in the order the field table holds them. The lookup result is used at once, so
// the class must already be registered, which the fixture's SetUp sees to.
Names fieldNames(const char* className) {
  Names out;
  for (const auto& f : componentRegistry().find(className)->fields().fields()) {
    out.push_back(f->name());
  }
  return out;
}

// One expected table: the name a class is registered under and its complete field list. The class
// name also becomes the test's name suffix, so it must be unique and hold only letters, digits and
// underscores.
struct ClassFields {
  const char* className;
  Names fields;
};

// Every field of the player's components, in declaration order, as the design lists them:
// scene files and the console know them by these names, used or not.
const ClassFields kClasses[] = {
    {"PlayerCollision",
     {"m_animator",
      "m_animation",
      "isWaterTrigger",
      "isRunFast",
      "isRunFast1",
      "isRunFast2",
      "isRunFast3",
      "isRunFast4",
      "isRunFast5",
      "isEatingAfter",
      "isEating",
      "isDeath",
      "isPause",
      "isPause1",
      "isPause2",
      "isPause3",
      "isAnimalAlert",
      "isAnimalAlert1",
      "isAnimalAlert2",
      "enemyDeath",
      "enemyEat",
      "enemyEat1",
      "Animals",
      "Characters",
      "EatAnimals",
      "EatCharacters",
      "EatCharacters1",
      "Game",
      "Gazelle",
      "Cheetah",
      "Male",
      "Female",
      "Male1",
      "Female1",
      "Male2",
      "Female2",
      "Buffalo",
      "Buffalo1",
      "Bull",
      "Sheep",
      "Pig",
      "Cow",
      "Goat",
      "Goat1",
      "Pig1",
      "Cow1",
      "PlayButton",
      "alertMarkers",
      "runMarkers",
      "eatMarkers",
      "hit1",
      "eat",
      "eat1",
      "hitenemy",
      "hitplayer",
      "hitprop",
      "hithuman",
      "hitcar",
      "alreadyHit",
      "force",
      "speed",
      "cameraRotate"}},
    {"PlayerButton",
     {"isAttack", "isSwimWalk", "isCreeping", "isWalk", "isEating", "Players", "Player", "Game",
      "Getcharacter", "Male", "eat", "eat1", "eat2", "eat3", "eat4", "eat5", "eat6", "eat7",
      "getcharacter"}},
    {"PlayerMovement1",
     {"m_Controller", "m_animation", "m_animator", "fixedjoystick", "inputX", "inputZ",
      "v_movement", "moveSpeed", "gravity", "meshPlayer", "isEnableAttack", "isCountType2",
      "horizontalSpeed", "verticalSpeed", "Game", "Player", "PlayButton", "_rigid", "inputVector"}},
    {"PlayerMovement",
     {"m_Controller", "m_animation", "m_animator", "fixedjoystick", "inputX", "inputZ",
      "v_movement", "moveSpeed", "gravity", "meshPlayer", "isEnableAttack", "isCountType2",
      "horizontalSpeed", "verticalSpeed", "Game", "Player", "PlayButton"}},
};

// Serves both the parameterized test and the plain ones; GetParam may be called only in the
// former, since a TEST_F has no parameter.
class FieldNames : public ::testing::TestWithParam<ClassFields> {
 protected:
  // Runs before each test, so both functions are called many times in one process and must
  // tolerate repeated registration.
  void SetUp() override {
    registerPlatformComponents();
    registerGameComponents();
  }
};

TEST_P(FieldNames, EveryFieldIsListedUnderItsOwnNameInOrder) {
  // ElementsAreArray compares count and order as well as content, so a missing, extra or swapped
  // name fails.
  EXPECT_THAT(fieldNames(GetParam().className), ::testing::ElementsAreArray(GetParam().fields));
}

INSTANTIATE_TEST_SUITE_P(PlayerComponents, FieldNames, ::testing::ValuesIn(kClasses),
                         [](const auto& info) { return std::string(info.param.className); });

// A scene that sets numbered elements and unused fields loads them into the arrays and fields
// the code reads, and the table formats them back under the same names.
TEST_F(FieldNames, NumberedElementsAndUnusedFieldsLoadFromAScene) {
  const char* text = R"({"objects": [{"name": "Animal", "components": [
    {"type": "PlayerCollision", "fields": {"isRunFast3": true, "isPause2": true,
      "isAnimalAlert2": true, "enemyEat1": true, "eat1": 7, "force": 12.5, "speed": 3,
      "hitcar": true, "hitenemy": 4, "eatMarkers": ["Animal"]}},
    {"type": "PlayerButton", "fields": {"eat7": 1, "eat2": 0}}]}]})";
  // Declared before the scene that is loaded with it, so the clock is destroyed after that scene.
  Clock clock;
  std::string error;
  auto scene = loadSceneText(text, "fields.json", "Fields", clock, nullptr, error);
  ASSERT_TRUE(scene) << error;
  SceneObject& animal = *scene->findObject("Animal");
  const PlayerCollision& p = *animal.getComponent<PlayerCollision>();
  // The bare name is element 0 and a numbered name is the element of that number, so isRunFast3
  // sets index 3 and leaves its neighbours false.
  EXPECT_EQ(p.isRunFast, (std::array<bool, 6>{false, false, false, true, false, false}));
  // These numbers count from one: isPause2 sets index 1. The array has three elements for isPause1
  // to isPause3, so the bare isPause is not among them.
  EXPECT_EQ(p.isPauseZone, (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(p.isAnimalAlert, (std::array<bool, 3>{false, false, true}));
  EXPECT_EQ(p.enemyEat, (std::array<bool, 2>{false, true}));
  EXPECT_EQ(p.eat, (std::array<int32_t, 2>{0, 7}));
  // force and speed are floats, and the scene's whole number 3 must load into one as well as 12.5
  // does.
  EXPECT_EQ(p.force, 12.5f);
  EXPECT_EQ(p.speed, 3.0f);
  EXPECT_TRUE(p.hitcar);
  EXPECT_EQ(p.hitenemy, 4);
  ASSERT_EQ(p.eatMarkers.size(), 1u);
  const PlayerButton& b = *animal.getComponent<PlayerButton>();
  // The load changes only the elements it names. From the default {1, 0, 1, 0, 1, 0, 1, 0}, eat2
  // clears index 2 and eat7 sets index 7, while the 1s at 0, 4 and 6 stay.
  EXPECT_EQ(b.eat, (std::array<int32_t, 8>{1, 0, 0, 0, 1, 0, 1, 1}));
  EXPECT_FALSE(b.targetAlive(2));
  EXPECT_TRUE(b.targetAlive(3));

  // Reads back through the table the values the scene set. isRunFast4 was not set, so its "false"
  // shows that a numbered name formats its own element and not its neighbour's.
  const FieldTable& table = componentRegistry().find("PlayerCollision")->fields();
  EXPECT_EQ(table.field("isRunFast3")->format(p, -1), "true");
  EXPECT_EQ(table.field("isRunFast4")->format(p, -1), "false");
  EXPECT_EQ(table.field("force")->format(p, -1), "12.5");
}

// The objects are built directly, with no scene or field table involved, so the values come from
// the classes' own initializers. A scene that omits a field relies on them.
TEST_F(FieldNames, UntouchedFieldsKeepTheirDesignDefaults) {
  const PlayerCollision p;
  EXPECT_EQ(p.force, 300.0f);
  EXPECT_EQ(p.speed, 10.0f);
  EXPECT_TRUE(p.enemyDeath);
  EXPECT_EQ(PlayerButton().eat, (std::array<int32_t, 8>{1, 0, 1, 0, 1, 0, 1, 0}));
}

}  // namespace
}  // namespace qv::test
