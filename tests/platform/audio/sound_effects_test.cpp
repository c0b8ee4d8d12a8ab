/*
 * Synthesizes sounds at given sample rates and checks the 16-bit samples for length, peak level
 * and quiet ends, then checks repeatability and lookup by name.
 */
#include "platform/audio/sound_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace qv {
namespace {

TEST(SoundEffects, EachIsAnAudibleSoundOfItsLengthThatStartsAndEndsSilent) {
  struct Case {
    Sound sound;
    double minLength_s, maxLength_s;
  };
  const Case cases[] = {{Sound::Click, 0.01, 0.2},
                        {Sound::Strike, 0.05, 0.4},
                        {Sound::Eat, 0.05, 0.5},
                        {Sound::Roar, 0.6, 2.0},
                        {Sound::Chime, 0.3, 1.0}};
  for (const Case& c : cases) {
    for (int rate_hz : {22050, 44100}) {
      SCOPED_TRACE(std::string(kSoundNames[static_cast<std::size_t>(c.sound)]) + " at " +
                   std::to_string(rate_hz));
      const std::vector<std::int16_t> pcm = synthesizePcm(c.sound, rate_hz);
      // Counts one sample per time step: 4410 samples at 44100 Hz are 0.1 s, inside Click's 0.01
      // to 0.2.
      const double length_s = static_cast<double>(pcm.size()) / rate_hz;
      EXPECT_GE(length_s, c.minLength_s);
      EXPECT_LE(length_s, c.maxLength_s);
      int peak = 0;
      // Taken as an int, -32768 has the absolute value 32768, which 16 bits could not hold.
      for (std::int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
      EXPECT_GT(peak, 4000);
      EXPECT_LE(peak, 16384);
      EXPECT_LT(std::abs(pcm.front()), 200);
      EXPECT_LT(std::abs(pcm.back()), 200);
    }
  }
}

TEST(SoundEffects, AreTheSameEveryRunAndKnownByName) {
  for (std::size_t i = 0; i < kSoundCount; ++i) {
    const auto sound = static_cast<Sound>(i);
    EXPECT_EQ(synthesizePcm(sound, 44100), synthesizePcm(sound, 44100));
    EXPECT_TRUE(synthesizePcm(sound, 0).empty());
    EXPECT_EQ(soundNamed(kSoundNames[i]), sound);
  }
  // A string that is not in kSoundNames gives nullopt rather than some default sound.
  EXPECT_EQ(soundNamed("Roar"), std::nullopt);
}

}  // namespace
}  // namespace qv
