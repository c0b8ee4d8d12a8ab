#include <gtest/gtest.h>

#include "fighting/fight_game.h"
#include "platform/audio/silent_audio.h"
#include "platform/input/input_state.h"
#include "platform/store/progress_store.h"
#include "player/player_button.h"

namespace qv::test {
namespace {

class GameplaySounds : public FightGame {
 protected:
  SilentAudio& audio() { return static_cast<SilentAudio&>(*services().audio); }
  bool lastWas(Sound sound) { return audio().lastClip() == audio().synthesize(sound); }
};

// A predator roars once as its chase begins, not on every check of the chase that follows.
TEST_F(GameplaySounds, APredatorRoarsWhenItsChaseBegins) {
  add(fighter("LionCollision", "Lion", 0.0f, 40.0f));
  play();
  const int before = audio().oneShotsPlayed();
  checkAt("Lion", 30.0f);
  EXPECT_EQ(audio().oneShotsPlayed(), before) << "outside the chase radius";
  checkAt("Lion", 20.0f);
  EXPECT_EQ(audio().oneShotsPlayed(), before + 1);
  EXPECT_TRUE(lastWas(Sound::Roar));
  checkAt("Lion", 12.0f);
  EXPECT_EQ(audio().oneShotsPlayed(), before + 1);
}

// Level 0 as a player wins it: the strike that kills the goat sounds, and so does eating.
TEST_F(GameplaySounds, StrikesAndBitesSound) {
  start();
  services().store->setInt("Level", 0);
  load("MainScene");
  advance(2.1);
  at<GameManager>("GameManager").StartOk();
  PlayerButton& buttons = *scene().find<PlayerButton>();
  buttons.Start_Attack();
  const int before = audio().oneShotsPlayed();
  scene().find<PlayerCollision>()->onControllerHit(*scene().findObject("Levels/Level0/Goat"));
  EXPECT_EQ(audio().oneShotsPlayed(), before + 1);
  EXPECT_TRUE(lastWas(Sound::Strike));

  scene().find<PlayerCollision>()->isEating = true;
  buttons.getcharacter = 1;
  buttons.Eating();
  EXPECT_TRUE(lastWas(Sound::Eat));
}

}  // namespace
}  // namespace qv::test
