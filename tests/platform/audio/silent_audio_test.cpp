/*
 * Checks the audio implementation that makes no sound but records what it was asked to play: the
 * number of accepted one-shots, the last clip and the last gain. Each table row builds a fresh
 * object, so a row cannot pass on a gain left by the one before.
 */
#include "platform/audio/silent_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qv {
namespace {

TEST(SilentAudio, CountsOnlyOneShotsOfItsOwnClips) {
  SilentAudio audio;
  audio.playOneShot(ClipId{1}, {}, 1.0f);  // before any clip exists
  const ClipId click = audio.synthesizeClick();
  EXPECT_TRUE(click.valid());
  EXPECT_EQ(audio.synthesizeClick(), click);

  audio.playOneShot(ClipId{}, {}, 1.0f);
  // One above the real id looks like a valid clip but was never handed out, so it must be ignored
  // like the default id.
  audio.playOneShot(ClipId{click.value + 1}, {}, 1.0f);
  EXPECT_EQ(audio.oneShotsPlayed(), 0);

  audio.playOneShot(click, {}, 1.0f);
  audio.playOneShot(click, {3.0f, 0.0f, 0.0f}, 0.5f);
  EXPECT_EQ(audio.oneShotsPlayed(), 2);
  EXPECT_EQ(audio.lastClip(), click);
  EXPECT_FLOAT_EQ(audio.lastGain(), 0.5f);
}

TEST(SilentAudio, ListenerVolumeIsClampedAndScalesEverySound) {
  struct Case {
    float set;
    float stored;
  };
  // NaN compares false with everything, so a clamp built from plain comparisons may let it
  // through; it must be stored as 0, while infinity becomes 1.
  const Case cases[] = {{1.0f, 1.0f},
                        {0.25f, 0.25f},
                        {0.0f, 0.0f},
                        {-0.5f, 0.0f},
                        {3.0f, 1.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                        {std::numeric_limits<float>::infinity(), 1.0f}};
  for (const Case& c : cases) {
    SilentAudio audio;
    const ClipId click = audio.synthesizeClick();
    audio.setListenerVolume(c.set);
    EXPECT_EQ(audio.listenerVolume(), c.stored) << "set " << c.set;
    audio.playOneShot(click, {}, 0.8f);
    // With 0.25 stored, a one-shot at 0.8 must be recorded as 0.2.
    EXPECT_FLOAT_EQ(audio.lastGain(), 0.8f * c.stored) << "set " << c.set;
  }
}

// The rows lie 0, 5, 10, 50 and 590 units away, then at NaN. The expected gains fit 1 up to 5
// units and 5 / distance beyond, so 10 gives 0.5 and 50 gives 0.1. At 590 that formula would give
// about 0.008, so the expected 0 needs a cutoff.
TEST(SilentAudio, GainFallsWithDistanceFromTheListener) {
  struct Case {
    glm::vec3 source;
    float gain;
  };
  // The listener stands at (10, 0, 10).
  const Case cases[] = {{{10.0f, 0.0f, 10.0f}, 1.0f},  {{14.0f, 0.0f, 13.0f}, 1.0f},
                        {{10.0f, 0.0f, 20.0f}, 0.5f},  {{10.0f, 50.0f, 10.0f}, 0.1f},
                        {{10.0f, 0.0f, 600.0f}, 0.0f}, {{std::nanf(""), 0.0f, 0.0f}, 0.0f}};
  for (const Case& c : cases) {
    SilentAudio audio;
    const ClipId click = audio.synthesizeClick();
    audio.setListenerPosition({10.0f, 0.0f, 10.0f});
    audio.playOneShot(click, c.source, 1.0f);
    EXPECT_NEAR(audio.lastGain(), c.gain, 1e-6f)
        << "source " << c.source.x << "," << c.source.y << "," << c.source.z;
  }
}

}  // namespace
}  // namespace qv
