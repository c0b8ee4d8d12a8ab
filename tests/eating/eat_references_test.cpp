#include "creatures/civilian.h"
#include "eating/eat_scene.h"
#include "platform/core/component_type.h"
#include "player/register_small.h"
#include "player/small_behaviours.h"

namespace qv::test {
namespace {

// Every civilian class is one component type, so the male must be found by its registered
// class, not by the first civilian of the scene.
TEST_F(EatScene, FindsTheFirstMaleCivilianAtStart) {
  const ComponentType* female = componentRegistry().find("Civilian_Female");
  const ComponentType* male = componentRegistry().find("Civilian_Male");
  ASSERT_NE(female, nullptr);
  ASSERT_NE(male, nullptr);
  scene_->addComponent(scene_->createObject("Woman"), *female);
  Component& first = scene_->addComponent(scene_->createObject("Man"), *male);
  scene_->addComponent(scene_->createObject("Man2"), *male);
  build(0, 1);
  EXPECT_EQ(button_->Male.get(), &first);
}

TEST_F(EatScene, NoMaleCivilianLeavesTheReferenceEmpty) {
  scene_->addComponent(scene_->createObject("Woman"), *componentRegistry().find("Civilian_Female"));
  build(0, 1);
  EXPECT_EQ(button_->Male.get(), nullptr);
}

// GetCharacter1 and GetCharacter2 are the same class: the first of any of them is taken.
TEST_F(EatScene, FindsTheFirstGetCharacterAtStart) {
  registerSmallBehaviours();
  Component& first = scene_->addComponent(scene_->createObject("Choice1"),
                                          *componentRegistry().find("GetCharacter1"));
  scene_->addComponent(scene_->createObject("Choice"), *componentRegistry().find("GetCharacter"));
  build(0, 1);
  EXPECT_EQ(button_->Getcharacter.get(), &first);
}

}  // namespace
}  // namespace qv::test
