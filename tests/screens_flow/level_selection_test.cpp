/*
 * Checks the level selection screen through what a player sees and can press: each button's image,
 * whether it reacts and whether its animator runs. Progress is written to the store before the
 * screen is loaded, because the buttons take their state from it at that point. Presses are judged
 * by whether a scene load becomes pending. The last test covers the screen's two sound methods.
 */
#include "screens/level_selection.h"

#include <string>

#include "flow_game.h"
#include "platform/animation/animator_component.h"
#include "platform/audio/audio_device.h"
#include "platform/store/progress_store.h"
#include "platform/ui/widgets.h"

namespace qv::test {
namespace {

// Levels count from 0, so the last button is Level9.
constexpr int kButtons = 10;

std::string buttonPath(int level) {
  return "Canvas/Container/Level" + std::to_string(level);
}

// Shared by the parameterized test and a plain one; GetParam may be called only in the former.
class LevelButtons : public FlowGame, public ::testing::WithParamInterface<int> {
 protected:
  void expectUnlocked(int level) {
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_EQ(at<Image>(buttonPath(level)).sprite, "level_" + std::to_string(level));
    EXPECT_TRUE(at<Button>(buttonPath(level)).interactable);
    EXPECT_TRUE(at<AnimatorComponent>(buttonPath(level)).enabled());
  }
  void expectLocked(int level) {
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_EQ(at<Image>(buttonPath(level)).sprite, "level_lock");
    EXPECT_FALSE(at<Button>(buttonPath(level)).interactable);
    EXPECT_FALSE(at<AnimatorComponent>(buttonPath(level)).enabled());
  }
};

TEST_P(LevelButtons, UnlockUpToTheSavedLevelAndLockTheRest) {
  const int saved = GetParam();
  start();
  services().store->setInt("SavedLevel", saved);
  load("LevelSelection");
  EXPECT_EQ(LevelSelection::levelcount, saved);
  // The saved level itself is open too: a saved 3 opens levels 0 to 3 and locks 4 to 9.
  for (int level = 0; level <= saved; ++level) expectUnlocked(level);
  for (int level = saved + 1; level < kButtons; ++level) expectLocked(level);
}

// Covers both ends and the middle: with 0 only the first button is open, and with 9 the loop over
// locked buttons has nothing to check.
INSTANTIATE_TEST_SUITE_P(SavedLevel, LevelButtons, ::testing::Values(0, 3, 9));

// Reset locks what was unlocked on screen, leaves the animations and levelcount alone, and a
// locked-looking button ignores the player while the first one still plays level 0.
TEST_F(LevelButtons, ResetLocksEveryButtonButTheFirst) {
  start();
  // Both keys start above 0, so the zeros read back below must have been written by Reset.
  services().store->setInt("SavedLevel", 4);
  services().store->setInt("Level", 4);
  load("LevelSelection");
  scene().find<LevelSelection>()->Reset();

  EXPECT_EQ(services().store->getInt("Level"), 0);
  EXPECT_EQ(services().store->getInt("SavedLevel"), 0);
  EXPECT_EQ(LevelSelection::levelcount, 4);
  for (int level = 1; level < kButtons; ++level) {
    EXPECT_EQ(at<Image>(buttonPath(level)).sprite, "level_lock");
    EXPECT_FALSE(at<Button>(buttonPath(level)).interactable);
  }
  // This is why expectLocked is not used here: it would also demand a stopped animator.
  EXPECT_TRUE(at<AnimatorComponent>(buttonPath(3)).enabled());

  // Level 2 was open under the saved level 4, so only Reset can have made it ignore the press.
  Button& unlockedBefore = at<Button>(buttonPath(2));
  unlockedBefore.pointerDown();
  unlockedBefore.pointerUp(true);
  EXPECT_FALSE(game_->runtime().loadPending());

  Button& first = at<Button>(buttonPath(0));
  first.pointerDown();
  first.pointerUp(true);
  // A load is only requested at this point; the scene has not changed yet.
  EXPECT_TRUE(game_->runtime().loadPending());
  EXPECT_EQ(services().store->getInt("Level"), 0);
}

TEST_F(FlowGame, SoundStopTwiceStaysSilentAndSoundPlayRestoresFullVolume) {
  start("LevelSelection");
  LevelSelection& screen = *scene().find<LevelSelection>();
  AudioDevice& audio = *services().audio;
  // Starting from 0.4 tells full volume apart from a return to the earlier one: SoundPlay ends at
  // 1, not at 0.4.
  audio.setListenerVolume(0.4f);
  screen.SoundStop();
  EXPECT_EQ(audio.listenerVolume(), 0.0f);
  screen.SoundStop();
  EXPECT_EQ(audio.listenerVolume(), 0.0f);
  screen.SoundPlay();
  EXPECT_EQ(audio.listenerVolume(), 1.0f);
  screen.SoundPlay();
  EXPECT_EQ(audio.listenerVolume(), 1.0f);
}

}  // namespace
}  // namespace qv::test
