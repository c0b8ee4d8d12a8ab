/*
 * Runs the mixer-backed audio once on a working driver and once on a driver name that does not
 * exist, counting the "AUDIO:" lines it prints to stderr. The driver variable is set before the
 * object is constructed, and the object lives in an inner block so that anything its destructor
 * prints is captured too.
 */
#include "platform/audio/sdl_mixer_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace qv {
namespace {

// The search resumes one character past each hit, so overlapping matches count as well: "aa" is
// found twice in "aaa".
int countOf(const std::string& text, const std::string& word) {
  int n = 0;
  for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

// SDL's dummy driver mixes into nothing, which is enough to drive the real mixer path on a
// machine without a sound card.
TEST(SdlMixerAudio, PlaysThroughTheMixerOnAWorkingDevice) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing::internal::CaptureStderr();
  {
    SdlMixerAudio audio;
    ASSERT_TRUE(audio.isOpen());
    const ClipId click = audio.synthesizeClick();
    ASSERT_TRUE(click.valid());
    EXPECT_EQ(audio.synthesizeClick(), click);
    for (int i = 0; i < 40; ++i) audio.playOneShot(click, {}, 1.0f);  // more than its voices
    audio.setListenerVolume(2.0f);
    EXPECT_EQ(audio.listenerVolume(), 1.0f);
  }
  EXPECT_EQ(countOf(testing::internal::GetCapturedStderr(), "AUDIO:"), 0);
  ::unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlMixerAudio, WithoutADeviceReportsOnceAndStaysSilent) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStderr();
  {
    SdlMixerAudio audio;
    EXPECT_FALSE(audio.isOpen());
    const ClipId click = audio.synthesizeClick();
    // The id is valid even with no device, so callers can play it without asking isOpen() first.
    EXPECT_TRUE(click.valid());
    for (int i = 0; i < 5; ++i) audio.playOneShot(click, {}, 1.0f);
    audio.setListenerVolume(0.0f);
    EXPECT_EQ(audio.listenerVolume(), 0.0f);
  }
  EXPECT_EQ(countOf(testing::internal::GetCapturedStderr(), "AUDIO:"), 1);
  ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace qv
