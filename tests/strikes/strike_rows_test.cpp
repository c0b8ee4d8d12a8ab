/*
 * Runs each row of one table as its own test: a creature is put in its slot, struck until its bar
 * is empty, then checked at three moments: at the kill, just before a second has passed and just
 * after. The row supplies every expectation, from the bar's fraction after each strike to the flag
 * that drops at the end.
 */
#include <ostream>
#include <string>

#include "strikes/strike_scene.h"

namespace qv::test {
namespace {

// Every tag and level on which a strike drains a creature, written out from the level designs:
// who stands in which slot, how many strikes empty its bar, which target it completes and whether
// its remains raise `hithuman`.
struct StrikeCase {
  const char* tag;
  int level;
  const char* className;
  bool animal;  // a slot of Animals, else of Characters
  int slot;
  int strikes;
  // Indexes both the player's `isRunFast` flags and the buttons' target flags.
  int target;
  bool hithuman;
};

// The target always equals the number ending the tag, with plain "Enemy" as 0. Levels 0 and 1 take
// one strike; later levels take two, or four for the cows.
const StrikeCase kCases[] = {
    {"Enemy", 0, "GoatCollision", true, 0, 1, 0, false},
    {"Enemy", 1, "Civilian_Male", false, 0, 1, 0, false},
    {"Enemy", 2, "PigCollision", true, 1, 2, 0, false},
    {"Enemy", 3, "Civilian_Male", false, 2, 2, 0, true},
    {"Enemy", 4, "Civilian_Male", false, 4, 2, 0, true},
    {"Enemy", 5, "GoatCollision", true, 5, 2, 0, false},
    {"Enemy", 6, "Civilian_Male", false, 6, 2, 0, false},
    {"Enemy", 7, "GoatCollision", true, 8, 2, 0, false},
    {"Enemy", 8, "Civilian_Male", false, 7, 2, 0, true},
    {"Enemy", 9, "Civilian_Male", false, 11, 2, 0, true},
    {"Enemy1", 1, "Civilian_Female", false, 1, 1, 1, false},
    {"Enemy1", 2, "PigCollision1", true, 2, 2, 1, false},
    {"Enemy1", 3, "Civilian_Female", false, 3, 2, 1, true},
    {"Enemy1", 4, "CowCollision", true, 3, 4, 1, false},
    {"Enemy1", 5, "GoatCollision1", true, 6, 2, 1, false},
    {"Enemy1", 6, "PigCollision1", true, 7, 2, 1, false},
    {"Enemy1", 7, "CowCollision", true, 9, 4, 1, false},
    {"Enemy1", 8, "Civilian_Female", false, 8, 2, 1, true},
    {"Enemy1", 9, "PigCollision1", true, 11, 2, 1, false},
    {"Enemy2", 4, "SheepCollision", true, 4, 2, 2, false},
    {"Enemy2", 7, "SheepCollision", true, 10, 2, 2, false},
    {"Enemy2", 8, "Civilian_Male1", false, 9, 2, 2, true},
    {"Enemy2", 9, "SheepCollision", true, 12, 2, 2, false},
    {"Enemy3", 4, "Civilian_Female1", false, 5, 2, 3, true},
    {"Enemy3", 8, "Civilian_Female1", false, 10, 2, 3, true},
    {"Enemy3", 9, "Civilian_Female1", false, 12, 2, 3, true},
    {"Enemy4", 9, "Civilian_Male2", false, 13, 2, 4, true},
    {"Enemy5", 9, "CowCollision1", true, 13, 4, 5, false},
};

// GoogleTest finds this through the argument's namespace, so it must stay beside `StrikeCase`;
// failures then name the row instead of dumping its bytes.
void PrintTo(const StrikeCase& c, std::ostream* os) {
  *os << c.tag << " on level " << c.level << " (" << c.className << ")";
}

class StrikeRow : public StrikeScene, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(StrikeRow, StrikesEmptyTheBarThenTheKillCompletesItsTarget) {
  const StrikeCase& c = GetParam();
  // Comes before `begin`, which runs the scene's starts, so that the creature is already in place
  // for them.
  const Creature who = put(c.animal ? Pool::Animals : Pool::Characters, c.slot, c.className, c.tag);
  begin(c.level);
  SceneObject& victim = *who.object;
  // All six start raised so that the kill can be seen to lower the target's flag and leave the
  // other five alone.
  for (int k = 0; k < 6; ++k) player_->isRunFast[k] = true;

  // Stops one strike short of the kill: a four-strike cow reads 0.75, 0.5 and 0.25 here, while a
  // one-strike row skips the loop.
  for (int n = 1; n < c.strikes; ++n) {
    strike(victim);
    EXPECT_FLOAT_EQ(who.life->fillAmount(), float(c.strikes - n) / float(c.strikes))
        << "after strike " << n;
    EXPECT_TRUE(who.healthBar->activeSelf());
    EXPECT_TRUE(victim.activeSelf());
  }
  // The last blow avoids `strike`, which would also advance half a second; the checks below need
  // the very moment of the kill.
  buttons_->Start_Attack();
  hit(victim);

  EXPECT_EQ(who.life->fillAmount(), 0.0f);
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(player_->isRunFast[k], k != c.target) << "fright flag " << k;
  EXPECT_FALSE(who.healthBar->activeSelf());
  EXPECT_FALSE(victim.getComponent<NavMeshAgent>()->enabled());
  EXPECT_EQ(player_->hithuman, c.hithuman);
  if (c.animal) {
    EXPECT_TRUE(animator(victim).getBool("isDeath"));
    EXPECT_FALSE(animator(victim).getBool("isRun"));
    EXPECT_FALSE(animator(victim).getBool("isIdle"));
    EXPECT_EQ(victim.getComponent<MinimapMarker>()->shown(), c.level == 0)
        << "level 0 keeps the marker";
  } else {
    EXPECT_TRUE(who.remains->activeSelf());
    EXPECT_FALSE(victim.activeSelf());
  }
  EXPECT_EQ(succeeded(), c.level == 0) << "only level 0 completes at the kill";

  // Taken while the object still exists, because a civilian is gone by the final check and
  // `victim` would then dangle.
  const Ref<SceneObject> victimRef = &victim;
  // The two waits bracket the one-second delay, looking at 0.95 and then 1.05 seconds after the
  // kill.
  seconds(0.95);
  EXPECT_TRUE(buttons_->targetAlive(c.target));
  seconds(0.1);
  // On level 0 the target must still be alive; on any other level it must not be.
  EXPECT_NE(buttons_->targetAlive(c.target), c.level != 0);
  EXPECT_FALSE(player_->hithuman);
  EXPECT_EQ(victimRef.get() == nullptr, !c.animal) << "civilians are destroyed, bodies stay";
}

// Test names must be unique, so no two rows may share both tag and level.
INSTANTIATE_TEST_SUITE_P(AllRows, StrikeRow, ::testing::ValuesIn(kCases), [](const auto& row) {
  return std::string(row.param.tag) + "_level" + std::to_string(row.param.level);
});

}  // namespace
}  // namespace qv::test
