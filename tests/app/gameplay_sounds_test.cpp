#include <gtest/gtest.h>

#include "fighting/fight_game.h"
#include "platform/audio/silent_audio.h"
#include "platform/input/input_state.h"
#include "platform/scene_view/view_components.h"
#include "platform/store/progress_store.h"
#include "platform/ui/minimap.h"
#include "player/player_button.h"

namespace qv::test {
namespace {

class GameplaySounds : public FightGame {
 protected:
  SilentAudio& audio() { return static_cast<SilentAudio&>(*services().audio); }
  bool lastWas(Sound sound) { return audio().lastClip() == audio().synthesize(sound); }
};

// A predator roars once as its chase begins, not on every check of the chase that follows, and
// its marker says it hunts for as long as the chase lasts.
TEST_F(GameplaySounds, APredatorRoarsWhenItsChaseBeginsAndIsMarkedWhileItHunts) {
  auto lion = fighter("LionCollision", "Lion", 0.0f, 40.0f);
  lion["components"].push_back({{"type", "MinimapMarker"}});
  add(lion);
  play();
  const MinimapMarker& marker = *scene().findObject("World/Lion")->getComponent<MinimapMarker>();
  const int before = audio().oneShotsPlayed();
  checkAt("Lion", 30.0f);
  EXPECT_EQ(audio().oneShotsPlayed(), before) << "outside the chase radius";
  EXPECT_FALSE(marker.hunting);
  checkAt("Lion", 20.0f);
  EXPECT_EQ(audio().oneShotsPlayed(), before + 1);
  EXPECT_TRUE(lastWas(Sound::Roar));
  EXPECT_TRUE(marker.hunting);
  checkAt("Lion", 12.0f);
  EXPECT_EQ(audio().oneShotsPlayed(), before + 1);
  EXPECT_TRUE(marker.hunting);
  animal("Lion").enemyDeath = true;
  checkAt("Lion", 12.0f);
  EXPECT_FALSE(marker.hunting) << "a dead predator hunts no more";
}

// Level 0 as a player wins it: the strike that kills the goat sounds and flashes the goat,
// pushed away from the striker; eating sounds too.
TEST_F(GameplaySounds, StrikesAndBitesSound) {
  start();
  playLevel(0);
  PlayerButton& buttons = *scene().find<PlayerButton>();
  buttons.Start_Attack();
  const int before = audio().oneShotsPlayed();
  SceneObject& goat = *scene().findObject("Levels/Level0/Goat");
  scene().find<PlayerCollision>()->onControllerHit(goat);
  EXPECT_EQ(audio().oneShotsPlayed(), before + 1);
  EXPECT_TRUE(lastWas(Sound::Strike));
  const MeshRenderer& body = *goat.getComponent<MeshRenderer>();
  EXPECT_EQ(body.struckAt_s(), scene().clock().time_s);
  const glm::vec3 away =
      goat.transform().position() - scene().find<PlayerCollision>()->transform().position();
  EXPECT_GT(glm::dot(body.struckAway(), away), 0.0f);

  scene().find<PlayerCollision>()->isEating = true;
  buttons.getcharacter = 1;
  buttons.Eating();
  EXPECT_TRUE(lastWas(Sound::Eat));
}

}  // namespace
}  // namespace qv::test
