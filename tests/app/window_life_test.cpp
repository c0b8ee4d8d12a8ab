#include <gtest/gtest.h>

#include "platform/audio/silent_audio.h"
#include "platform/core/services.h"
#include "platform/store/progress_store.h"
#include "support/game_fixture.h"

namespace qv::test {
namespace {

class WindowLife : public GameFixture {
 protected:
  SilentAudio& audio() { return static_cast<SilentAudio&>(*services().audio); }
  float clickGain() {
    const ClipId click = audio().synthesizeClick();
    audio().playOneShot(click, {}, 1.0f);
    return audio().lastGain();
  }
};

// Going away silences the game without touching the listener volume the sound switches own, so
// a player who turned the sound off comes back to silence and one who left it on to sound.
TEST_F(WindowLife, GoingAwayMutesAndComingBackRestoresTheSwitchesVolume) {
  startGame();
  for (const float volume : {1.0f, 0.0f}) {
    audio().setListenerVolume(volume);
    game_->wentAway();
    EXPECT_TRUE(audio().muted());
    EXPECT_EQ(clickGain(), 0.0f);
    EXPECT_EQ(audio().listenerVolume(), volume);
    game_->cameBack();
    EXPECT_FALSE(audio().muted());
    EXPECT_EQ(clickGain(), volume);
  }
}

}  // namespace
}  // namespace qv::test
