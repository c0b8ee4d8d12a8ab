/*
 * Places small behaviours in a minimal level and checks what they do to themselves, to other
 * objects and to stored progress. Each test describes its objects as JSON, then calls play, which
 * writes and loads the level and runs its first frame. Only after that can components be looked
 * up. Contacts are dispatched by hand, so no physics has to bring the objects together.
 */
#include "player/small_behaviours.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/scene.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/scene_view/view_components.h"
#include "small_game.h"

namespace qv::test {
namespace {

class SmallBehavioursTest : public SmallGame {};

// Five animals are listed, one more than the sensor stops, so the last shows where the limit lies.
TEST_F(SmallBehavioursTest, EveryEnemyContactStopsTheFirstFourAnimals) {
  nlohmann::json animals = nlohmann::json::array();
  for (int i = 0; i < 5; ++i) {
    const std::string name = "Prey" + std::to_string(i);
    add({{"name", name},
         {"position", {3.0f * i, 0.0f, 10.0f}},
         {"components", {{{"type", "NavMeshAgent"}}}}});
    animals.push_back(name);
  }
  add({{"name", "Sensor"},
       {"components", {{{"type", "CapsuleCheck"}, {"fields", {{"Animals", animals}}}}}}});
  add({{"name", "Target"}, {"tag", "Enemy"}});
  add({{"name", "OtherTarget"}, {"tag", "Enemy1"}});
  play();

  auto agent = [&](int i) -> NavMeshAgent& { return at<NavMeshAgent>("Prey" + std::to_string(i)); };
  CapsuleCheck& sensor = at<CapsuleCheck>("Sensor");
  SceneObject& self = *scene().findObject("Sensor");

  // Set by hand so that a contact which clears it can be seen.
  sensor.isRunFast = true;
  scene().dispatchContact(Callback::CollisionEnter, self, *scene().findObject("OtherTarget"));
  EXPECT_TRUE(agent(0).enabled()) << "only \"Enemy\" counts";
  EXPECT_FALSE(sensor.isDeath);

  for (const Callback contact : {Callback::CollisionEnter, Callback::ControllerHit}) {
    SCOPED_TRACE(static_cast<int>(contact));
    // The contact of the previous round left four agents disabled, so all five are switched on
    // again before the next kind of contact is tried.
    for (int i = 0; i < 5; ++i) agent(i).setEnabled(true);
    sensor.isRunFast = true;
    scene().dispatchContact(contact, self, *scene().findObject("Target"));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(agent(i).enabled()) << i;
    EXPECT_TRUE(agent(4).enabled());
    EXPECT_FALSE(sensor.isRunFast);
    EXPECT_TRUE(sensor.isDeath);
  }
}

TEST_F(SmallBehavioursTest, WaterIsHeldWhileInsideAndARunZoneIsRemembered) {
  add({{"name", "Sensor"}, {"components", {{{"type", "CapsuleCheck"}}}}});
  add({{"name", "Water"}, {"tag", "WaterTrigger"}});
  add({{"name", "RunZone"}, {"tag", "AnimalRunFast"}});
  add({{"name", "PlayerWater"}, {"tag", "isWaterTrigger"}});
  play();
  CapsuleCheck& sensor = at<CapsuleCheck>("Sensor");
  SceneObject& self = *scene().findObject("Sensor");
  auto contact = [&](Callback c, const char* other) {
    scene().dispatchContact(c, self, *scene().findObject(other));
  };
  contact(Callback::TriggerEnter, "PlayerWater");
  EXPECT_FALSE(sensor.isWaterTrigger) << "the player's water tag is not the creatures'";
  contact(Callback::TriggerEnter, "Water");
  contact(Callback::TriggerEnter, "RunZone");
  EXPECT_TRUE(sensor.isWaterTrigger);
  EXPECT_TRUE(sensor.isRunFast);
  // Both zones are left, but only the water flag follows: it is cleared on exit, while the run
  // flag stays set.
  contact(Callback::TriggerExit, "Water");
  contact(Callback::TriggerExit, "RunZone");
  EXPECT_FALSE(sensor.isWaterTrigger);
  EXPECT_TRUE(sensor.isRunFast);
}

TEST_F(SmallBehavioursTest, TheLastEatingMarkerToStartIsStored) {
  add({{"name", "MarkerA"},
       {"components", {{{"type", "GetCharacter1"}, {"fields", {{"getcharacter", 3}}}}}}});
  add({{"name", "MarkerB"},
       {"components", {{{"type", "GetCharacter2"}, {"fields", {{"getcharacter", 7}}}}}}});
  play();
  // Both markers write the same key. MarkerB was added later and starts later, so its 7 replaces
  // the 3 from MarkerA.
  EXPECT_EQ(services().store->getInt("Eating"), 7);
}

TEST_F(SmallBehavioursTest, AnUprightPropSpinsAboutItsVerticalAxisAtItsSpeed) {
  add({{"name", "Prop"},
       {"components", {{{"type", "CarRotate"}, {"fields", {{"speed", 90.0f}}}}}}});
  play();
  run(49, 0.02f);
  // The first frame, run by play, counts too: 1/60 s + 49 * 0.02 s is about 0.997 s, which at 90
  // degrees a second is 89.7 degrees. Forward starts at +Z and turns towards +X, hence sine for x
  // and cosine for z.
  const float turned = glm::radians(90.0f * (kDt_s + 49 * 0.02f));
  EXPECT_NEAR(glm::distance(placeOf("Prop").forward(), {std::sin(turned), 0, std::cos(turned)}),
              0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(placeOf("Prop").up(), {0, 1, 0}), 0.0f, 1e-5f);
}

// The look expected on one level: whether SampleTexture replaces mainTexture, and whether the
// building is drawn unlit. The two vary independently.
struct LookCase {
  int32_t level;
  bool texture;
  bool unlit;
};

TEST_F(SmallBehavioursTest, BuildingsTakeTheirLevelsLook) {
  // Level 3 takes both changes, level 5 only the texture, level 8 only the unlit look, and level 0
  // neither.
  const LookCase cases[] = {{0, false, false}, {1, false, true}, {2, false, false}, {3, true, true},
                            {4, false, false}, {5, true, false}, {6, false, false}, {7, true, true},
                            {8, false, true},  {9, true, true}};
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.level);
    add({{"name", "Block"},
         {"components",
          {{{"type", "Buildings"},
            {"fields", {{"SampleTexture", "textures/brick"}, {"mainTexture", "textures/plain"}}}},
           {{"type", "MeshRenderer"}, {"fields", {{"model", "house"}}}}}}});
    // The level number is stored before the scene loads, so the building can pick its look by the
    // time play returns.
    play(c.level);
    const Buildings& b = at<Buildings>("Block");
    EXPECT_EQ(b.mainTexture, c.texture ? "textures/brick" : "textures/plain");
    EXPECT_EQ(b.unlit, c.unlit);
    // What the renderer draws.
    const MeshRenderer& drawn = at<MeshRenderer>("Block");
    // The choice must also reach the MeshRenderer on the same object, not just the fields of
    // Buildings.
    EXPECT_EQ(drawn.mainTexture, b.mainTexture);
    EXPECT_EQ(drawn.unlit, c.unlit);
    // Restarting the fixture by hand gives each case a fresh level description; otherwise every
    // pass would add another "Block" to the same one.
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace qv::test
