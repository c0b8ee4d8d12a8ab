#include "fighting/fight_game.h"

namespace qv::test {
namespace {

struct MemberCase {
  const char* type;
  const char* lifeBar;
  float damage;
  int hitsFromFull;
};

void PrintTo(const MemberCase& c, std::ostream* os) {
  *os << c.type;
}

// Written out from the design table, not from the code's own table.
constexpr MemberCase kMemberCases[] = {
    {"BearCollision", "bearLife", 0.1f, 10},
    {"BuffaloCollision1", "buffaloLife", 0.06f, 17},
    {"BullCollision", "bullLife", 0.06f, 17},
    {"CheetahCollision", "cheetahLife", 0.05f, 20},
    {"CrocodileCollision1", "crocodileLife", 0.07f, 15},
    {"CrocodileCollision2", "crocodileLife", 0.07f, 15},
    {"ElephantCollision", "elephantLife", 0.05f, 20},
    {"GiraffeCollision1", "giraffeLife", 0.05f, 20},
    {"GiraffeCollision2", "giraffeLife", 0.05f, 20},
    {"GorillaCollision", "gorillaLife", 0.05f, 20},
    {"HippoCollision", "hippoLife", 0.05f, 20},
    {"HyenaCollision", "hyenaLife", 0.04f, 25},
    {"HyenaCollision1", "hyenaLife", 0.04f, 25},
    {"HyenaCollision2", "hyenaLife", 0.04f, 25},
    {"LionCollision", "lionLife", 0.06f, 17},
    {"LionessCollision", "lionessLife", 0.05f, 20},
    {"LionessCollision1", "lionessLife", 0.05f, 20},
    {"RhinoCollision", "rhinoLife", 0.08f, 13},
    {"TigerCollision", "tigerLife", 0.05f, 20},
};

class Members : public FightGame, public ::testing::WithParamInterface<MemberCase> {};

// Each class loads under its own name with its life bar under its own field, and a full bar
// takes exactly its number of attacking contacts, one per cool-down, with the bar held in 0..1.
TEST_P(Members, TakeTheirDamageAndEmptyAFullBarInTheirNumberOfHits) {
  const MemberCase& c = GetParam();
  add(fighter(c.type, "Fighter", 0.0f, 10.0f, {{c.lifeBar, "Canvas/FighterLife"}}));
  play();
  FightingAnimal& a = animal("Fighter");
  EXPECT_EQ(a.type().name(), c.type);
  EXPECT_EQ(&a.life->object(), scene().findObject("Canvas/FighterLife"));
  ASSERT_EQ(life(), 1.0f);

  checkAt("Fighter", 2.0f);
  ASSERT_TRUE(a.enemyAttack);
  int hits = 0;
  while (!player().isDeath && hits < 100) {
    touch("Fighter");
    ++hits;
    if (hits == 1) {
      EXPECT_EQ(life(), 1.0f - c.damage);
    }
    EXPECT_GE(life(), 0.0f);
    if (player().isDeath) break;
    advance(0.5);
  }
  EXPECT_EQ(hits, c.hitsFromFull);
  EXPECT_EQ(life(), 0.0f);
  EXPECT_TRUE(game().fail);
}

INSTANTIATE_TEST_SUITE_P(AllNineteen, Members, ::testing::ValuesIn(kMemberCases),
                         [](const auto& row) { return std::string(row.param.type); });

}  // namespace
}  // namespace qv::test
