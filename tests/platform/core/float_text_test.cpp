/*
 * Holds formatFloat and parseFloat to std::to_chars and std::from_chars, which serve as the
 * reference in both directions. The formatting tests pass their values through one helper that
 * demands identical text: random bit patterns, then powers of two and range ends, then short
 * decimals. The last two tests check that formatted text parses back to the same bits, and that
 * the parser takes and refuses the same strings as the reference.
 */
#include "platform/core/float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace qv {
namespace {

// The standard library's shortest form: what the console, replays and scene values printed
// before they had their own formatter, and what their expected outputs hold.
std::string standard(float v) {
  // to_chars writes no terminator, so the string ends at the pointer it returns. A float's
  // shortest form is far shorter than 64 characters.
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

void expectSameAsStandard(float v) {
  // ASSERT_EQ returns from this helper only, so the calling loop goes on to the next value after a
  // mismatch.
  ASSERT_EQ(formatFloat(v), standard(v)) << "bits 0x" << std::hex << std::bit_cast<uint32_t>(v);
}

TEST(FloatText, MatchesTheStandardLibraryOnRandomBitPatterns) {
  std::mt19937 bits(20270102);
  for (int i = 0; i < 300000; ++i) {
    const float v = std::bit_cast<float>(static_cast<uint32_t>(bits()));
    if (!std::isnan(v)) expectSameAsStandard(v);
  }
}

TEST(FloatText, MatchesTheStandardLibraryAtPowersOfTwoAndRangeEnds) {
  // A power of two has a narrower gap below it than above, where the nearest decimal can fail.
  for (int e = -149; e <= 127; ++e) {
    const float p = std::ldexp(1.0f, e);
    for (float v : {p, std::nextafter(p, 0.0f), std::nextafter(p, INFINITY), -p}) {
      expectSameAsStandard(v);
    }
  }
  for (float v : {0.0f, -0.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                  std::numeric_limits<float>::denorm_min(), INFINITY, -INFINITY}) {
    expectSameAsStandard(v);
  }
}

TEST(FloatText, MatchesTheStandardLibraryOnGameLikeValues) {
  // Times, positions and scales as scripts and replays print them: short decimals of every size.
  for (int n = -20000; n <= 20000; ++n) {
    expectSameAsStandard(static_cast<float>(n) / 100.0f);
    expectSameAsStandard(static_cast<float>(n) * 1000.0f);
    // Zero has no finite reciprocal, so 7 stands in for it.
    expectSameAsStandard(1.0f / static_cast<float>(n == 0 ? 7 : n));
  }
}

TEST(FloatText, ReadsBackEveryFormattedValue) {
  std::mt19937 bits(7);
  for (int i = 0; i < 100000; ++i) {
    const float v = std::bit_cast<float>(static_cast<uint32_t>(bits()));
    // A NaN's sign and payload need not survive the trip through text, so the bit comparison below
    // could not hold for it.
    if (std::isnan(v)) continue;
    float back = 0;
    ASSERT_TRUE(parseFloat(formatFloat(v), back)) << formatFloat(v);
    // Compares bits because -0.0f == 0.0f would hide a lost sign.
    ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(v)) << formatFloat(v);
  }
}

TEST(FloatText, ParsesWhatTheStandardLibraryParses) {
  struct Case {
    const char* text;
    bool accepted;
  };
  const Case cases[] = {
      {"0.5", true},  {"-8.5", true},   {".5", true},   {"5.", true},        {"1e3", true},
      {"1E-3", true}, {"2.5e+2", true}, {"inf", true},  {"-Infinity", true}, {"nan", true},
      {"", false},    {"-", false},     {".", false},   {"+1", false},       {" 1", false},
      {"1 ", false},  {"1e", false},    {"1e+", false}, {"0x10", false},     {"1.2.3", false},
      {"abc", false}, {"1f", false},    {"--1", false}, {"e5", false},       {"1e99", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string_view text(c.text);
    float standardValue = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), standardValue);
    // from_chars succeeds on a valid prefix: for "1f" it reads 1 and stops at the f. Requiring the
    // end pointer makes that a refusal.
    const bool standardAccepts = r.ec == std::errc() && r.ptr == text.data() + text.size();
    EXPECT_EQ(standardAccepts, c.accepted) << "the table disagrees with the standard library";
    float ours = 0;
    ASSERT_EQ(parseFloat(text, ours), c.accepted);
    if (c.accepted && !std::isnan(ours)) EXPECT_EQ(ours, standardValue);
  }
}

}  // namespace
}  // namespace qv
