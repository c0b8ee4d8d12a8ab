/*
 * Sets one animal at a time against the player and reads where its navigation agent is heading.
 * Each test adds a fighter, starts play, moves the player or sets a flag, lets time pass, then
 * compares the agent's destination with the expected point. The comparisons use x and z and allow
 * a small tolerance.
 */
#include <glm/geometric.hpp>

#include "fighting/fight_game.h"
#include "platform/scene_navigation/nav_mesh_agent.h"

namespace qv::test {
namespace {

class Movement : public FightGame {
 protected:
  glm::vec3 destination(const std::string& name) {
    return at<NavMeshAgent>("World/" + name).destination();
  }
  glm::vec3 position(const std::string& path) {
    return scene().findObject(path)->transform().position();
  }
  // Horizontal distance: the navmesh snaps heights.
  static float apart(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
  }
};

TEST_F(Movement, AWaitingAnimalHoldsItsStartPointAndAChaseOutlastsTheChaseRadius) {
  add(fighter("BearCollision", "Bear", 0.0f, 40.0f));
  play();
  FightingAnimal& bear = animal("Bear");
  EXPECT_LT(apart(destination("Bear"), bear.startpos), 0.1f);

  placePlayer(0.0f, 30.0f);  // within the chase radius
  advance(0.6);
  ASSERT_EQ(bear.Player1[0].get(), scene().findObject("Animal"));
  EXPECT_LT(apart(destination("Bear"), position("Animal")), 0.1f);

  // The gap grows from about 10 units to about 60, yet the destination must still follow the
  // player: the radius starts a chase but does not end it.
  placePlayer(0.0f, -20.0f);  // now far beyond it
  advance(0.6);
  EXPECT_LT(apart(destination("Bear"), position("Animal")), 0.1f);
  EXPECT_TRUE(flag("Bear", "isWalk"));
  EXPECT_FALSE(flag("Bear", "isRun"));
}

TEST_F(Movement, ABackingAnimalHeadsAwayFromThePlayerUntilPlayerHitEnds) {
  add(fighter("LionCollision", "Lion", 0.0f, 20.0f));
  play();
  placePlayer(0.0f, 10.0f);
  advance(0.6);
  FightingAnimal& lion = animal("Lion");
  lion.playerHit = true;
  frame();
  const glm::vec3 here = position("World/Lion");
  // The player's position mirrored through the lion: a lion at z 20 and a player at z 10 give z
  // 30. A step by the lion moves this point twice as far, hence the wider tolerance.
  const glm::vec3 away = here + (here - position("Animal"));
  EXPECT_LT(apart(destination("Lion"), away), 0.25f);  // it has walked a frame since

  lion.type().fields().handler("PlayerHit")->invoke(lion, 0);
  advance(0.55);
  EXPECT_FALSE(lion.playerHit);
  EXPECT_LT(apart(destination("Lion"), position("Animal")), 0.1f);
}

TEST_F(Movement, WhilePausedAnimalsKeepTheirDestinationButStillCheck) {
  add(fighter("TigerCollision", "Tiger", 0.0f, 20.0f));
  play();
  placePlayer(0.0f, 10.0f);
  advance(0.6);
  ASSERT_LT(apart(destination("Tiger"), position("Animal")), 0.1f);
  // Taken before the pause, so a destination refreshed during it would show up as a difference.
  const glm::vec3 kept = destination("Tiger");

  player().isPause = true;
  checkAt("Tiger", 3.0f);
  advance(0.6);
  EXPECT_LT(apart(destination("Tiger"), kept), 0.1f);
  EXPECT_TRUE(flag("Tiger", "isAttack"));
  EXPECT_TRUE(animal("Tiger").enemyAttack);
}

}  // namespace
}  // namespace qv::test
