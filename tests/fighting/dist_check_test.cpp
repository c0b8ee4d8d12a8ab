/*
 * Checks the decision an animal takes from its distance to the player: which animator flags
 * change, whether it counts as attacking, and whether its chase slot is filled. Each check goes
 * through checkAt(), which moves the player and calls distCheck() directly, so results are read
 * without letting time pass. The zone tests pin down the radii 4, 6 and 24 on single animals,
 * while the pattern tests compare how different classes answer a zone when the player or animal is
 * dead or the animal is idle.
 */
#include <array>
#include <vector>

#include "fighting/fight_game.h"

namespace qv::test {
namespace {

// Every flag some pattern touches.
constexpr std::array<std::string_view, 12> kAllFlags = {
    "isIdle",  "isWalk", "isRun",        "isAttack",   "isAttackRun", "isAttackBox",
    "isDeath", "isJump", "isMastticate", "isDrinking", "isEating",    "isRoaring"};

class DistCheck : public FightGame {
 protected:
  // Indexing is valid because fighter() gives Player1 a single null entry unless a test passes its
  // own.
  bool slotFilled(const std::string& name) { return animal(name).Player1[0].get() != nullptr; }
};

// What one check must leave behind at a given distance. attacking and chasing are never both true
// in these cases.
struct ZoneCase {
  float distance;
  const char* flagOn;  // the tiger's flag for the zone
  bool attacking;
  bool chasing;  // the chase slot is filled
};

void PrintTo(const ZoneCase& c, std::ostream* os) {
  *os << "distance " << c.distance;
}

class Zones : public DistCheck, public ::testing::WithParamInterface<ZoneCase> {};

// With the default radii a distance equal to a radius falls to the next zone outward.
TEST_P(Zones, StrictRadiiPickTheZone) {
  const ZoneCase& c = GetParam();
  add(fighter("TigerCollision", "Tiger", 0.0f, 40.0f));
  play();
  // The animal starts 40 away, beyond the chase radius, so a slot found filled later was filled by
  // the check.
  ASSERT_FALSE(slotFilled("Tiger"));
  checkAt("Tiger", c.distance);
  EXPECT_TRUE(flag("Tiger", c.flagOn));
  EXPECT_EQ(animal("Tiger").enemyAttack, c.attacking);
  EXPECT_EQ(slotFilled("Tiger"), c.chasing);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, Zones,
                         ::testing::Values(ZoneCase{3.9f, "isAttack", true, false},
                                           ZoneCase{4.0f, "isJump", true, false},
                                           ZoneCase{5.9f, "isJump", true, false},
                                           ZoneCase{6.0f, "isRun", false, true},
                                           ZoneCase{23.9f, "isRun", false, true},
                                           ZoneCase{24.1f, "isWalk", false, false}));

TEST_F(DistCheck, ExactlyOnTheChaseRadiusChangesNothingButRange1CanEmptyTheSlot) {
  add(fighter("BearCollision", "Bear", 0.0f, 40.0f));
  play();
  FightingAnimal& bear = animal("Bear");
  checkAt("Bear", 3.0f);
  checkAt("Bear", 10.0f);
  ASSERT_TRUE(slotFilled("Bear"));
  // The chase check at 10 cleared this. Raising it by hand makes a write by the next check
  // visible, since both the chase and far zones would set it to false.
  bear.enemyAttack = true;  // as a check in the attack zone leaves it

  checkAt("Bear", 24.0f);
  EXPECT_TRUE(bear.enemyAttack);
  EXPECT_TRUE(flag("Bear", "isRun"));
  EXPECT_FALSE(flag("Bear", "isWalk"));
  EXPECT_TRUE(slotFilled("Bear"));

  // With range1 at 30 the distance 24 lies inside it, which empties the slot even though no zone
  // matches; isRun therefore stays as the earlier chase left it.
  bear.range1 = 30;
  checkAt("Bear", 24.0f);
  EXPECT_FALSE(slotFilled("Bear"));
  EXPECT_TRUE(flag("Bear", "isRun"));
}

// With no player to measure, checks change nothing, so the pose left by creation shows.
TEST_F(DistCheck, CheetahAndGorillaStartIdle) {
  // fighter() fills in Player only when the key is missing, so this empty array survives and
  // leaves nobody to measure.
  const nlohmann::json noPlayer = {{"Player", nlohmann::json::array()}};
  add(fighter("CheetahCollision", "Cheetah", 0.0f, 40.0f, noPlayer));
  add(fighter("GorillaCollision", "Gorilla", 10.0f, 40.0f, noPlayer));
  add(fighter("TigerCollision", "Tiger", 20.0f, 40.0f, noPlayer));
  play();
  EXPECT_TRUE(flag("Cheetah", "isIdle"));
  EXPECT_TRUE(flag("Gorilla", "isIdle"));
  // The tiger is the contrast: its class does not raise isIdle on creation.
  EXPECT_FALSE(flag("Tiger", "isIdle"));
}

// Which condition the test sets before the check. Active sets none; PlayerDead is written to the
// player, the other two to the animal.
enum class Who { Active, PlayerDead, AnimalDead, Idle };

// One cell of a class's table: state and distance select it, on is the flag that must be up
// afterwards, and off lists the flags that must be down. A flag in neither must still be up, so a
// list that misses a cleared flag fails.
struct PatternCase {
  const char* type;
  Who state;
  float distance;
  const char* on;
  std::vector<const char*> off;
};

void PrintTo(const PatternCase& c, std::ostream* os) {
  *os << c.type << " state " << static_cast<int>(c.state) << " at " << c.distance;
}

class Patterns : public DistCheck, public ::testing::WithParamInterface<PatternCase> {};

// Starting from every flag raised, a check turns on its cell's flag, turns off the cell's list
// and leaves every other flag as it was.
TEST_P(Patterns, ACheckSetsItsCellAndLeavesTheRest) {
  const PatternCase& c = GetParam();
  add(fighter(c.type, "Fighter", 0.0f, 40.0f));
  play();
  FightingAnimal& a = animal("Fighter");
  auto& animator = at<AnimatorComponent>("World/Fighter");
  // Done after play(), so the starting pose is overwritten and a flag found down later was cleared
  // by the check.
  for (std::string_view f : kAllFlags) animator.setBool(f, true);
  switch (c.state) {
    case Who::Active:
      break;
    case Who::PlayerDead:
      player().isDeath = true;
      break;
    case Who::AnimalDead:
      a.enemyDeath = true;
      break;
    case Who::Idle:
      a.enemyIdle = true;
      break;
  }

  checkAt("Fighter", c.distance);

  for (std::string_view f : kAllFlags) {
    bool expected = true;
    // f is a string_view, so this compares text and not pointers.
    for (const char* o : c.off) expected = expected && f != o;
    EXPECT_EQ(animator.getBool(f), expected) << f;
  }
  EXPECT_TRUE(animator.getBool(c.on)) << c.on;
  // Being close is not enough: BuffaloCollision1 at 5 attacks while active, but must not once the
  // player is dead. The limit 6 is the outer edge of the jump zone.
  EXPECT_EQ(a.enemyAttack, c.state == Who::Active && c.distance < 6.0f);
}

// One distance inside each zone, clear of the radii: 2 is below 4, 5 lies between 4 and 6, 10
// between 6 and 24, and 30 beyond 24.
constexpr float kAttack = 2.0f, kJump = 5.0f, kChase = 10.0f, kFar = 30.0f;

// Classes answer the same zone differently, so a row cannot be copied from one to another: at 5,
// BuffaloCollision1 raises isAttackRun while CrocodileCollision2 raises isRun. The off lists
// differ too; the far bear clears isRun and isAttack, the far bull only isIdle.
INSTANTIATE_TEST_SUITE_P(
    Cells, Patterns,
    ::testing::Values(
        PatternCase{"BearCollision", Who::Active, kFar, "isWalk", {"isIdle", "isRun", "isAttack"}},
        PatternCase{"RhinoCollision",
                    Who::AnimalDead,
                    kAttack,
                    "isDeath",
                    {"isIdle", "isWalk", "isRun", "isAttack"}},
        PatternCase{"BullCollision", Who::Active, kFar, "isMastticate", {"isIdle"}},
        PatternCase{"BuffaloCollision1",
                    Who::PlayerDead,
                    kJump,
                    "isIdle",
                    {"isAttackRun", "isRun", "isAttack"}},
        PatternCase{"BuffaloCollision1",
                    Who::Active,
                    kJump,
                    "isAttackRun",
                    {"isRun", "isAttack", "isIdle"}},
        PatternCase{"HyenaCollision2", Who::AnimalDead, kFar, "isDeath", {"isWalk", "isIdle"}},
        PatternCase{"TigerCollision", Who::Idle, kChase, "isIdle", {"isJump", "isRun", "isAttack"}},
        PatternCase{"CrocodileCollision1", Who::Idle, kFar, "isIdle", {"isRun", "isAttack"}},
        PatternCase{"CrocodileCollision2", Who::Active, kJump, "isRun", {"isAttack", "isIdle"}},
        PatternCase{"ElephantCollision",
                    Who::Active,
                    kJump,
                    "isAttackRun",
                    {"isIdle", "isWalk", "isRun", "isAttack"}},
        PatternCase{"GiraffeCollision1",
                    Who::PlayerDead,
                    kChase,
                    "isDrinking",
                    {"isAttack", "isRun", "isEating", "isWalk"}},
        PatternCase{"GiraffeCollision2",
                    Who::Active,
                    kFar,
                    "isDrinking",
                    {"isAttack", "isEating", "isRun"}},
        PatternCase{"GorillaCollision", Who::Active, kAttack, "isAttackBox", {"isJump", "isRun"}},
        PatternCase{"LionCollision",
                    Who::PlayerDead,
                    kFar,
                    "isRoaring",
                    {"isIdle", "isJump", "isRun", "isAttack"}},
        PatternCase{
            "LionessCollision1", Who::Active, kChase, "isRun", {"isWalk", "isAttack", "isJump"}}));

}  // namespace
}  // namespace qv::test
