/*
 * Pins the click generator by measuring its samples at three rates, not by comparing them with
 * stored data.
 */
#include "platform/audio/click_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace qv {
namespace {

TEST(ClickSynth, IsAShortAudibleBurstThatStartsAndEndsSilent) {
  for (int rate_hz : {22050, 44100, 48000}) {
    const std::vector<std::int16_t> pcm = synthesizeClickPcm(rate_hz);
    // Stops here on an empty buffer, since front() and back() below need at least one sample.
    ASSERT_FALSE(pcm.empty()) << rate_hz;
    const double length_s = static_cast<double>(pcm.size()) / rate_hz;
    // At 44100 Hz the two bounds mean more than 441 and fewer than 8820 samples.
    EXPECT_GT(length_s, 0.01) << rate_hz;
    EXPECT_LT(length_s, 0.2) << rate_hz;

    int peak = 0;
    for (std::int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 4000) << rate_hz;   // audible
    EXPECT_LE(peak, 16384) << rate_hz;  // headroom for overlapping clicks
    EXPECT_LT(std::abs(pcm.front()), 200) << rate_hz;
    EXPECT_LT(std::abs(pcm.back()), 200) << rate_hz;
  }
}

TEST(ClickSynth, IsTheSameEveryTime) {
  EXPECT_EQ(synthesizeClickPcm(44100), synthesizeClickPcm(44100));
  EXPECT_TRUE(synthesizeClickPcm(0).empty());
}

}  // namespace
}  // namespace qv
