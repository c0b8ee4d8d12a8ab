#include <string>

#include "strikes/strike_scene.h"
#include "support/allocation_counter.h"

namespace qv::test {
namespace {

TEST_F(StrikeScene, ATouchWithoutAttackStartsTheCoolDownThatIgnoresEveryContact) {
  const Creature pig = put(Pool::Animals, 1, "PigCollision", "Enemy");
  const Creature pig1 = put(Pool::Animals, 2, "PigCollision1", "Enemy1");
  begin(2);

  hit(*pig.object);
  EXPECT_TRUE(player_->alreadyHit);
  buttons_->Start_Attack();
  hit(*pig.object);
  hit(*pig1.object);
  EXPECT_EQ(pig.life->fillAmount(), 1.0f);
  EXPECT_EQ(pig1.life->fillAmount(), 1.0f);

  seconds(0.45);
  hit(*pig1.object);
  EXPECT_EQ(pig1.life->fillAmount(), 1.0f) << "still cooling down";
  seconds(0.05);
  EXPECT_FALSE(player_->alreadyHit);
  hit(*pig1.object);
  EXPECT_EQ(pig1.life->fillAmount(), 0.5f);
  EXPECT_TRUE(player_->alreadyHit);
}

struct ContactCase {
  const char* tag;
  int level;
  bool coolsDown;
};

// Target tags on levels whose table has no row for them, and tags that are no target at all.
const ContactCase kNoDrain[] = {
    {"Enemy5", 2, true},      {"Enemy2", 1, true}, {"Enemy1", 0, true},
    {"Enemy4", 8, true},      {"Enemy", 10, true}, {"CarEnemy", 2, false},
    {"LightEnemy", 2, false}, {"enemy", 2, false}, {"Enemy6", 2, false},
};

class ContactWithoutRow : public StrikeScene, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactWithoutRow, DrainsNothing) {
  const ContactCase& c = GetParam();
  const Creature pig = put(Pool::Animals, 1, "PigCollision", "Enemy");
  const Creature female = put(Pool::Characters, 1, "Civilian_Female", "Enemy1");
  SceneObject& other = scene_->createObject("Other");
  other.setTag(c.tag);
  begin(c.level);

  buttons_->Start_Attack();
  hit(other);
  EXPECT_EQ(player_->alreadyHit, c.coolsDown);
  EXPECT_EQ(pig.life->fillAmount(), 1.0f);
  EXPECT_EQ(female.life->fillAmount(), 1.0f);
  seconds(0.5);
  EXPECT_FALSE(player_->alreadyHit);
}

INSTANTIATE_TEST_SUITE_P(Tags, ContactWithoutRow, ::testing::ValuesIn(kNoDrain),
                         [](const auto& row) {
                           return std::string(row.param.tag) + "_level" +
                                  std::to_string(row.param.level);
                         });

// The body can be struck to death again, target sequence included, but the level has already
// been won: nothing raises its flags a second time.
TEST_F(StrikeScene, StrikingADeadAnimalRepeatsTheKillButNotTheLevelsEnd) {
  const Creature pig = put(Pool::Animals, 1, "PigCollision", "Enemy");
  const Creature pig1 = put(Pool::Animals, 2, "PigCollision1", "Enemy1");
  begin(2);
  strike(*pig1.object);
  strike(*pig1.object);
  strike(*pig.object);
  strike(*pig.object);
  seconds(1.0);
  ASSERT_TRUE(succeeded());

  game_->success = game_->success_canvas = false;
  animator(*pig.object).setBool("isDeath", false);
  player_->isRunFast[0] = true;
  pig.healthBar->setActive(true);
  buttons_->eat[0] = 1;  // so the repeated target sequence shows
  strike(*pig.object);
  EXPECT_EQ(pig.life->fillAmount(), 0.0f);
  EXPECT_TRUE(animator(*pig.object).getBool("isDeath"));
  EXPECT_FALSE(player_->isRunFast[0]);
  EXPECT_FALSE(pig.healthBar->activeSelf());
  seconds(0.5);
  EXPECT_FALSE(buttons_->targetAlive(0));
  EXPECT_FALSE(game_->success);
  EXPECT_FALSE(game_->success_canvas);
}

TEST_F(StrikeScene, TheLevelSucceedsOneSecondAfterItsLastTargetAndRetiresTheHudASecondLater) {
  // Level 7's goat, cow and sheep; the sheep has already been eaten.
  const Creature goat = put(Pool::Animals, 8, "GoatCollision", "Enemy");
  const Creature cow = put(Pool::Animals, 9, "CowCollision", "Enemy1");
  put(Pool::Animals, 10, "SheepCollision", "Enemy2");
  begin(7);
  buttons_->eat[2] = 0;

  strike(*goat.object);
  strike(*goat.object);
  for (int n = 0; n < 3; ++n) strike(*cow.object);
  EXPECT_FALSE(buttons_->targetAlive(0)) << "a second after the goat's kill";
  buttons_->Start_Attack();
  hit(*cow.object);
  seconds(0.95);
  EXPECT_FALSE(game_->success);
  seconds(0.1);
  EXPECT_TRUE(succeeded());
  EXPECT_FALSE(hudRetired());
  seconds(0.9);
  EXPECT_FALSE(hudRetired());
  seconds(0.1);
  EXPECT_TRUE(hudRetired());
}

TEST_F(StrikeScene, LevelZeroSucceedsAtTheKillAndRetiresTheHudASecondLater) {
  const Creature goat = put(Pool::Animals, 0, "GoatCollision", "Enemy");
  begin(0);
  buttons_->Start_Attack();
  hit(*goat.object);
  EXPECT_TRUE(succeeded());
  seconds(0.95);
  EXPECT_FALSE(hudRetired());
  seconds(0.1);
  EXPECT_TRUE(hudRetired());
  EXPECT_TRUE(buttons_->targetAlive(0)) << "level 0 moves no target flag";
}

TEST_F(StrikeScene, MissingReferencesAreSkipped) {
  // Level 3's male is not in the scene: its strikes drain nothing.
  SceneObject& stranger = *player_->Characters[2].get();
  stranger.setTag("Enemy");
  // Level 3's female stands in no slot; her bar still empties and her target completes.
  const Creature female = put(Pool::Characters, 1, "Civilian_Female", "Enemy1");
  player_->Characters.resize(3);
  female.object->getComponent<Civilian>()->remains = nullptr;
  begin(3);
  game_->Maincanvas = nullptr;
  game_->camButton = nullptr;
  game_->Player_Buttons.clear();
  player_->cameraRotate = nullptr;
  buttons_->eat[0] = 0;

  strike(stranger);
  EXPECT_TRUE(stranger.activeSelf());
  strike(*female.object);
  strike(*female.object);
  EXPECT_EQ(female.life->fillAmount(), 0.0f);
  EXPECT_FALSE(female.healthBar->activeSelf());
  seconds(2.0);
  EXPECT_TRUE(succeeded());
}

TEST_F(StrikeScene, StrikesAndKillsAllocateNothingOnceWarmed) {
  const Creature pig = put(Pool::Animals, 1, "PigCollision", "Enemy");
  const Creature pig1 = put(Pool::Animals, 2, "PigCollision1", "Enemy1");
  begin(2);
  // The first round kills the pair; every later one strikes the bodies and wins again.
  for (int round = 0; round < 3; ++round) {
    AllocationCounter allocations;
    for (int n = 0; n < 2; ++n) {
      strike(*pig.object);
      strike(*pig1.object);
    }
    seconds(2.5);  // the last target's second and the presentation's
    ASSERT_TRUE(succeeded());
    ASSERT_TRUE(hudRetired());
    if (round == 2) {
      EXPECT_EQ(allocations.count(), 0u);
    }
  }
}

}  // namespace
}  // namespace qv::test
