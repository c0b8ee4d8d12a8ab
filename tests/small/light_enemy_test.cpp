/*
 * Checks that the hazard loses its "LightEnemy" tag on touching the terrain, and that the other
 * object's name decides this, not its tag. One test sends the contact by hand for several name and
 * tag pairs, and the other lets physics drop the hazard onto the ground.
 */
#include "creatures/light_enemy.h"

#include "level/game_manager.h"
#include "player/player_collision.h"
#include "small_game.h"

namespace qv::test {
namespace {

class HazardTest : public SmallGame {
 protected:
  // The Rigidbody makes the hazard fall, so height decides whether it can land during a test.
  void addHazard(float height) {
    add({{"name", "Hazard"},
         {"tag", "LightEnemy"},
         {"position", {5.0f, height, 5.0f}},
         {"components",
          {{{"type", "SphereCollider"}, {"fields", {{"radius", 0.25}}}},
           {{"type", "Rigidbody"}},
           {{"type", "LightEnemy"}}}}});
  }
  std::string tagOf(const std::string& path) { return scene().findObject(path)->tag().str(); }
};

struct ContactCase {
  const char* name;
  const char* tag;
  bool untags;
};

TEST_F(HazardTest, OnlyAnObjectNamedTerrainUntagsTheHazardWhateverItsTag) {
  const ContactCase cases[] = {
      {"Terrain", "Untagged", true},
      {"Terrain", "Enemy", true},
      {"Rock", "Terrain", false},
      {"terrain", "Untagged", false},
  };
  for (const ContactCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " tagged " << c.tag);
    addHazard(10.0f);
    // Placed under "Other" so that the path picks out this object and not another one of the same
    // name.
    add({{"name", "Other"}, {"children", {{{"name", c.name}, {"tag", c.tag}}}}});
    play();
    const LightEnemy& hazard = at<LightEnemy>("Hazard");
    EXPECT_EQ(hazard.playercollision.get(), &at<PlayerCollision>("Animal"));
    EXPECT_EQ(hazard.Game.get(), &at<GameManager>("GameManager"));
    scene().dispatchContact(Callback::CollisionEnter, *scene().findObject("Hazard"),
                            *scene().findObject(std::string("Other/") + c.name));
    EXPECT_EQ(tagOf("Hazard"), c.untags ? "Untagged" : "LightEnemy");
    // All cases share one test body, so the game is rebuilt to remove this case's objects.
    TearDown();
    SetUp();
  }
}

TEST_F(HazardTest, AFallingHazardIsUntaggedWhenItLandsOnTheTerrain) {
  addHazard(2.0f);
  play();
  EXPECT_EQ(tagOf("Hazard"), "LightEnemy");
  // A drop of about 2 units takes roughly 0.6 s, which leaves ample time to land.
  advance(2.0);
  EXPECT_LT(placeOf("Hazard").position().y, 0.5f);
  EXPECT_EQ(tagOf("Hazard"), "Untagged");
}

}  // namespace
}  // namespace qv::test
