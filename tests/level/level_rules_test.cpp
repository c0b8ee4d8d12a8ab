/*
 * Checks two calculations against tables of expected values, with no scene: the countdown's text
 * and the ad retry delay.
 */
#include <gtest/gtest.h>

#include "base/ad_placements.h"
#include "level/countdown_text.h"

namespace qv {
namespace {

TEST(CountdownText, ReadsWholeMinutesAndSecondsWithThePadOnlyBelowTenSeconds) {
  // Fractions are dropped, not rounded: 359.983 counts as 359 seconds, 5 * 60 + 59, and reads 05 :
  // 59.
  const struct {
    float remaining;
    const char* text;
  } cases[] = {
      {359.983f, " 05 : 59"}, {125.3f, " 02 : 05"}, {61.0f, " 01 : 01"}, {60.5f, " 01 : 00"},
      {70.0f, " 01 : 10"},    {10.5f, " 00 : 10"},  {10.0f, " 00 : 10"}, {9.99f, " 00 : 09"},
      {1.01f, " 00 : 01"},    {0.4f, " 00 : 00"},
  };
  for (const auto& c : cases) EXPECT_EQ(countdownText(c.remaining), c.text) << c.remaining;
}

TEST(AdRetry, DelayDoublesFromTwoSecondsAndStopsAtSixtyFour) {
  // Entry failures - 1 holds 2^failures up to the sixth failure, 64; later ones stay there.
  const float expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
  for (int failures = 1; failures <= 8; ++failures) {
    EXPECT_EQ(AdPlacements::retryDelay_s(failures), expected[failures - 1]) << failures;
  }
}

}  // namespace
}  // namespace qv
