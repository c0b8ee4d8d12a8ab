#include <vector>

#include "fighting/fight_game.h"
#include "platform/scene_navigation/nav_mesh_agent.h"
#include "platform/scene_physics/rigidbody.h"

namespace qv::test {
namespace {

class Contact : public FightGame {
 protected:
  std::string state(const std::string& path) {
    return std::string(at<AnimatorComponent>(path).currentState());
  }
  bool active(const std::string& path) { return scene().findObject(path)->activeSelf(); }
  // Shows every HUD piece a fight's end may retire, so what is hidden afterwards is its doing.
  void showHud() {
    for (const char* path :
         {"Canvas/PlayerControl", "Canvas/Minimap", "PlayerCam", "Canvas/Controls/Attack",
          "Canvas/Controls/Walk", "Canvas/Controls/SwimWalk", "Canvas/Controls/Creep",
          "Canvas/Controls/Eat"}) {
      scene().findObject(path)->setActive(true);
    }
  }

  // Stopped where it stands: agent stopped and out of the crowd, body frozen on every axis.
  void expectFrozen(const std::string& name) {
    FightingAnimal& a = animal(name);
    EXPECT_TRUE(a.playerDeath) << name;
    EXPECT_TRUE(a.enemyIdle) << name;
    auto& agent = at<NavMeshAgent>("World/" + name);
    // The level data gives these agents a speed of 3.5, so zero cannot be a leftover from loading.
    EXPECT_EQ(agent.speed, 0.0f) << name;
    EXPECT_FALSE(agent.enabled()) << name;
    const auto& body = at<Rigidbody>("World/" + name);
    EXPECT_TRUE(body.freezePositionX && body.freezePositionY && body.freezePositionZ &&
                body.freezeRotationX && body.freezeRotationY && body.freezeRotationZ)
        << name;
  }
};

TEST_F(Contact, EveryPlayerContactStartsTheCoolDownButOnlyAttacksHurt) {
  add(fighter("BearCollision", "Bear", 0.0f, 40.0f));
  play();
  FightingAnimal& bear = animal("Bear");

  touch("Bear", "PlayerCam");  // not the player
  EXPECT_FALSE(bear.alreadyHit);

  // At 10 the bear chases without attacking, so the contact starts the cool-down and costs no
  // life.
  checkAt("Bear", 10.0f);
  touch("Bear");
  EXPECT_EQ(life(), 1.0f);
  EXPECT_TRUE(bear.alreadyHit);

  checkAt("Bear", 2.0f);
  // The bear is attacking now, but 0.45 s is short of the half-second cool-down, so the hit is
  // ignored; the later 0.06 s brings the total to 0.51.
  advance(0.45);
  touch("Bear");
  EXPECT_EQ(life(), 1.0f);  // still cooling down

  advance(0.06);
  EXPECT_FALSE(bear.alreadyHit);
  touch("Bear");
  // EXPECT_EQ compares floats exactly, so the expected life after one hit of 0.1 is computed in
  // float as well.
  EXPECT_EQ(life(), 1.0f - 0.1f);
}

TEST_F(Contact, TheKillingContactFreezesTheKillerFailsTheLevelAndRetiresTheHudHalfASecondLater) {
  add(fighter("BearCollision", "Bear", 0.0f, 40.0f));
  play();
  ASSERT_TRUE(game().timecheck);
  game().playerLife->setFillAmount(0.05f);
  checkAt("Bear", 2.0f);
  showHud();
  touch("Bear");

  EXPECT_EQ(life(), 0.0f);
  EXPECT_TRUE(player().isDeath);
  EXPECT_TRUE(game().fail);
  EXPECT_TRUE(game().fail_canvas);
  EXPECT_FALSE(game().timecheck);
  EXPECT_EQ(game().lossCause(), LossCause::Killed);
  EXPECT_EQ(game().killer(), "the bear");
  expectFrozen("Bear");

  advance(0.45);
  EXPECT_NE(state("Canvas/Maincanvas/ScorePanel"), "Score1");
  EXPECT_TRUE(active("Canvas/PlayerControl"));
  EXPECT_FALSE(active("Win"));

  advance(0.06);
  EXPECT_EQ(state("Canvas/Maincanvas/ScorePanel"), "Score1");
  EXPECT_EQ(state("Canvas/Maincanvas/TimerPanel"), "Timer1");
  EXPECT_EQ(state("Canvas/Maincanvas/PlayerLifePanel"), "PlayerLife1");
  EXPECT_EQ(state("Canvas/Maincanvas/PausePanel"), "Pause1");
  EXPECT_EQ(state("Canvas/camButton"), "Cam1");
  EXPECT_FALSE(active("Canvas/PlayerControl"));
  EXPECT_FALSE(active("Canvas/Minimap"));
  EXPECT_FALSE(active("PlayerCam"));
  EXPECT_TRUE(active("Win"));
}

TEST_F(Contact, AfterAKillTheOthersTurnToThePlayerDeadRowAndStopHurting) {
  add(fighter("BearCollision", "Bear", 0.0f, 40.0f));
  add(fighter("LionCollision", "Lion", 20.0f, 40.0f));
  play();
  // Leaves the lion attacking while the player still lives, so there is an attack for the player's
  // death to end.
  checkAt("Lion", 2.0f);
  game().playerLife->setFillAmount(0.05f);
  checkAt("Bear", 2.0f);
  touch("Bear");
  ASSERT_TRUE(player().isDeath);

  checkAt("Lion", 2.0f);
  EXPECT_TRUE(flag("Lion", "isRoaring"));
  EXPECT_FALSE(animal("Lion").enemyAttack);
  // playerDeath marks the animals that the kill froze. The lion is not one of them, although it
  // does react to the player's isDeath.
  EXPECT_FALSE(animal("Lion").playerDeath);
}

// One fight's end: the animal's component type, the player's state at the kill, and the controls
// that must then be hidden. A control left out of retired must stay shown.
struct ButtonCase {
  const char* type;
  bool eating;
  bool inWater;
  std::vector<const char*> retired;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// ButtonCase.
void PrintTo(const ButtonCase& c, std::ostream* os) {
  *os << c.type << (c.eating ? " eating" : "") << (c.inWater ? " in water" : "");
}

class RetiredButtons : public Contact, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(RetiredButtons, FollowTheAnimalsVariantAndThePlayersState) {
  const ButtonCase& c = GetParam();
  add(fighter(c.type, "Fighter", 0.0f, 40.0f));
  play();
  player().isEating = c.eating;
  player().isWaterTrigger = c.inWater;
  game().playerLife->setFillAmount(0.01f);
  checkAt("Fighter", 2.0f);
  // Comes after play() and before the contact, so a control found hidden at the end was retired by
  // the kill.
  showHud();
  touch("Fighter");
  advance(0.55);

  for (const char* b : {"Attack", "Walk", "SwimWalk", "Creep", "Eat"}) {
    bool retired = false;
    // Wrapping one side in a string_view compares the text; two plain char pointers would compare
    // addresses.
    for (const char* r : c.retired) retired = retired || std::string_view(r) == b;
    EXPECT_EQ(active(std::string("Canvas/Controls/") + b), !retired) << b;
  }
}

// For the lion, eating outweighs water: with both set only Eat goes, with water alone Attack, Walk
// and Creep go. The rhino loses Attack, Walk and SwimWalk even while eating in water.
INSTANTIATE_TEST_SUITE_P(
    Variants, RetiredButtons,
    ::testing::Values(ButtonCase{"RhinoCollision", true, true, {"Attack", "Walk", "SwimWalk"}},
                      ButtonCase{"LionCollision", true, true, {"Eat"}},
                      ButtonCase{"LionCollision", false, true, {"Attack", "Walk", "Creep"}},
                      ButtonCase{
                          "CrocodileCollision1", false, false, {"Attack", "Walk", "SwimWalk"}}));

TEST_F(Contact, TwentyFiveHyenaBitesFromThePackKillAndFreezeTheLiveMates) {
  const char* pack[] = {"HyenaCollision", "HyenaCollision1", "HyenaCollision2"};
  for (int i = 0; i < 3; ++i) add(fighter(pack[i], pack[i], 1.0f * (i - 1), 40.0f));
  play();
  EXPECT_EQ(animal("HyenaCollision1").firstMate.get(), &animal("HyenaCollision"));
  EXPECT_EQ(animal("HyenaCollision1").secondMate.get(), &animal("HyenaCollision2"));

  // Spawned at x -1, 0 and 1, the outer two are about 2.24 from a player who stands 2 in front of
  // the middle one.
  checkAt("HyenaCollision1", 2.0f);  // all three within biting range
  for (const char* h : pack) animal(h).distCheck();
  for (const char* h : pack) ASSERT_TRUE(animal(h).enemyAttack) << h;
  // Eight rounds of three bites, one per hyena. The pause before each later round lets the
  // cool-downs run out, so all 24 bites count; at about 0.04 each they leave just enough life for
  // one more.
  for (int bite = 0; bite < 24; ++bite) {
    if (bite % 3 == 0 && bite > 0) advance(0.5);
    touch(pack[bite % 3]);
  }
  ASSERT_FALSE(player().isDeath);
  // Set before the last bite, so that the kill finds one live mate to freeze and one dead mate to
  // pass over.
  animal("HyenaCollision2").enemyDeath = true;
  advance(0.5);
  checkAt("HyenaCollision1", 2.0f);
  touch("HyenaCollision1");

  ASSERT_TRUE(player().isDeath);
  expectFrozen("HyenaCollision1");
  expectFrozen("HyenaCollision");
  EXPECT_FALSE(animal("HyenaCollision2").playerDeath);
  EXPECT_TRUE(at<NavMeshAgent>("World/HyenaCollision2").enabled());
}

// The parameter is the killer's index in the pack array.
class PackKill : public Contact, public ::testing::WithParamInterface<int> {};

// Each hyena sees both mates whatever the scene order, so whichever of them kills, all three
// stop where they stand.
TEST_P(PackKill, AnyHyenasKillFreezesAllThree) {
  const char* pack[] = {"HyenaCollision", "HyenaCollision1", "HyenaCollision2"};
  for (int i = 0; i < 3; ++i) add(fighter(pack[i], pack[i], 1.0f * (i - 1), 40.0f));
  play();
  const char* killer = pack[GetParam()];
  // One bite's worth of life, so the chosen hyena's first contact kills.
  game().playerLife->setFillAmount(0.04f);
  checkAt(killer, 2.0f);
  touch(killer);

  ASSERT_TRUE(player().isDeath);
  for (const char* h : pack) expectFrozen(h);
}

INSTANTIATE_TEST_SUITE_P(EachKiller, PackKill, ::testing::Values(0, 1, 2));

TEST_F(Contact, CrocodilesCountTheirAttacksAndPrintEveryContact) {
  add(fighter("CrocodileCollision2", "Croc", 0.0f, 40.0f));
  play();
  // At 10 the crocodile is not attacking, so the first contact prints the count without raising
  // it. The second comes from 2, after the cool-down, and prints the raised count.
  checkAt("Croc", 10.0f);
  ::testing::internal::CaptureStdout();
  touch("Croc");
  checkAt("Croc", 2.0f);
  advance(0.5);
  touch("Croc");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "HitPlayer: 0\nHitPlayer: 1\n");
  EXPECT_EQ(animal("Croc").hitplayer, 1);
}

}  // namespace
}  // namespace qv::test
