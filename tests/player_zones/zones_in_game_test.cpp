/*
 * Checks the zones in the running game rather than in a scene wired by the test. The level is a
 * small JSON scene in which the player and the level controller have to find each other when it
 * loads. Each test starts the game, loads that scene and sends trigger callbacks from the player
 * to a named zone by hand. It then reads the result off the player's flags, the prey's animator or
 * the action controls.
 */
#include "level/game_manager.h"
#include "platform/animation/animator_component.h"
#include "platform/store/progress_store.h"
#include "platform/ui/widgets.h"
#include "player/player_collision.h"
#include "screens_flow/flow_game.h"

namespace qv::test {
namespace {

// A level scene of our own beside the shipped ones: the level controller with three action
// controls, the player, level 7's first prey at Animals[8] and a run zone.
constexpr const char* kZoneLevel = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager", "fields": {
    "Player": ["Animal"],
    "Player_Buttons": ["Controls/Attack", "Controls/Walk", "Controls/Swim"],
    "Player_ButtonsSprite": ["attack_water", "walk_water", "swim_water"],
    "Player_ButtonsSprite1": ["attack", "walk", "swim"]}}]},
  {"name": "Controls", "children": [
    {"name": "Attack", "components": [{"type": "Image", "fields": {"sprite": "attack"}}]},
    {"name": "Walk", "components": [{"type": "Image", "fields": {"sprite": "walk"}}]},
    {"name": "Swim", "components": [{"type": "Image", "fields": {"sprite": "swim"}}]}]},
  {"name": "Animal", "tag": "Player", "components": [{"type": "PlayerCollision", "fields": {
    "Animals": ["Prey", "Prey", "Prey", "Prey", "Prey", "Prey", "Prey", "Prey", "Prey"]}}]},
  {"name": "Prey", "components": [{"type": "Animator", "fields": {"controller": "creature"}}]},
  {"name": "Water", "tag": "isWaterTrigger"},
  {"name": "RunZone", "tag": "AnimalRunFast"}
]})";

class ZonesInGame : public FlowGame {
 protected:
  void SetUp() override {
    FlowGame::SetUp();
    writeScene("ZoneLevel", kZoneLevel);
  }

  PlayerCollision& player() { return at<PlayerCollision>("Animal"); }
  // The player is the receiving object and no physics overlap is needed. Both names must exist in
  // the loaded scene, since the lookups are dereferenced at once.
  void contact(Callback c, const char* zone) {
    scene().dispatchContact(c, *scene().findObject("Animal"), *scene().findObject(zone));
  }
};

TEST_F(ZonesInGame, ThePlayerFindsTheLevelControllerAndItsStoredLevelPicksTheRow) {
  start();
  // Stored before the load, so the level is already 7 when the scene's components start.
  services().store->setInt("Level", 7);
  load("ZoneLevel");
  // The scene's fields never set Game, so a match shows that the link was made at load.
  ASSERT_EQ(player().Game.get(), &at<GameManager>("GameManager"));

  contact(Callback::TriggerEnter, "RunZone");
  EXPECT_TRUE(player().isPauseZone[0]);
  EXPECT_TRUE(player().isRunFast[0]);
  EXPECT_FALSE(player().isRunFast[1]);  // level 7 raises one flag only
  // The same Prey object fills all nine slots, so index 8 is the last valid one and its flag shows
  // up here whichever slot is written.
  EXPECT_TRUE(at<AnimatorComponent>("Prey").getBool("isRun"));
}

TEST_F(ZonesInGame, WaterReimagesTheControlsOnceTheCountdownRuns) {
  start();
  load("ZoneLevel");
  contact(Callback::TriggerEnter, "Water");
  EXPECT_EQ(at<Image>("Controls/Attack").sprite, "attack");  // still on the instruction panel
  // Ends the first visit, so that the entry after the start is a new one.
  contact(Callback::TriggerExit, "Water");

  at<GameManager>("GameManager").StartOk();
  ASSERT_TRUE(at<GameManager>("GameManager").timecheck);
  contact(Callback::TriggerEnter, "Water");
  EXPECT_EQ(at<Image>("Controls/Attack").sprite, "attack_water");
  // In water the swim control takes the place of the walk control, which is switched off rather
  // than given a new image.
  EXPECT_FALSE(scene().findObject("Controls/Walk")->activeSelf());
  EXPECT_TRUE(scene().findObject("Controls/Swim")->activeSelf());
}

}  // namespace
}  // namespace qv::test
