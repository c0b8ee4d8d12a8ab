/*
 * Checks how the player's creature fields are filled when the scene starts, and how they read
 * through the reflection table. Creatures are created before begin(), since the references are
 * compared right after it, and a class with no active instance leaves its field empty.
 */
#include "creatures/fighting_animal.h"
#include "creatures/register_fighting.h"
#include "prey/prey_scene.h"

namespace qv::test {
namespace {

using CreatureRegistry = PreyScene;

TEST_F(CreatureRegistry, EachFieldTakesTheFirstInstanceOfItsClassOrStaysEmpty) {
  // Needed before the bull is created, because creature() looks its class up in the component
  // registry.
  registerFightingAnimals();
  SceneObject& bull = creature("BullCollision");
  SceneObject& cow = creature("CowCollision");
  creature("CowCollision");  // a second cow is never looked at
  SceneObject& cow1 = creature("CowCollision1");
  SceneObject& goat = creature("GoatCollision");
  SceneObject& male2 = creature("Civilian_Male2");
  SceneObject& hidden = creature("GazelleCollision");
  // Hidden before the start, so the search for a gazelle runs while its only instance is inactive.
  hidden.setActive(false);
  begin();

  EXPECT_EQ(player_->Cow.get(), cow.getComponent<GrazingAnimal>());
  EXPECT_EQ(player_->Cow1.get(), cow1.getComponent<GrazingAnimal>());
  EXPECT_EQ(player_->Goat.get(), goat.getComponent<GrazingAnimal>());
  EXPECT_EQ(player_->Male2.get(), male2.getComponent<Civilian>());
  EXPECT_EQ(player_->Bull.get(), bull.getComponent<FightingAnimal>());
  EXPECT_FALSE(player_->Gazelle) << "an inactive creature is not found";
  EXPECT_FALSE(player_->Goat1);
  EXPECT_FALSE(player_->Male);
  EXPECT_FALSE(player_->Cheetah);
}

TEST_F(CreatureRegistry, FieldsReadThroughTheFieldTableAsTheirObjects) {
  creature("SheepCollision");
  begin();
  const FieldTable& fields = player_->type().fields();
  ASSERT_NE(fields.field("Sheep"), nullptr);
  // The text is the object's name, which creature() forms from the class name plus "Object"; an
  // empty reference reads "none".
  EXPECT_EQ(fields.field("Sheep")->format(*player_, -1), "SheepCollisionObject");
  EXPECT_EQ(fields.field("Pig")->format(*player_, -1), "none");
  for (const char* name :
       {"Gazelle", "Cheetah", "Male", "Female", "Male1", "Female1", "Male2", "Female2", "Buffalo",
        "Buffalo1", "Bull", "Sheep", "Cow", "Pig", "Goat", "Pig1", "Goat1", "Cow1"}) {
    EXPECT_NE(fields.field(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace qv::test
