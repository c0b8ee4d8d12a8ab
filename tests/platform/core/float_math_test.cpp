#include "platform/core/float_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace qv {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMax = std::numeric_limits<float>::max();

// One function of one argument, beside the C library's double version as the true value.
struct Unary {
  const char* name;
  float (*ours)(float);
  double (*truth)(double);
  float low, high;  // where uniform arguments are drawn
};

const Unary kUnary[] = {
    {"sin", fmath::sin, [](double x) { return std::sin(x); }, -100.0f, 100.0f},
    {"cos", fmath::cos, [](double x) { return std::cos(x); }, -100.0f, 100.0f},
    {"tan", fmath::tan, [](double x) { return std::tan(x); }, -100.0f, 100.0f},
    {"asin", fmath::asin, [](double x) { return std::asin(x); }, -1.0f, 1.0f},
    {"acos", fmath::acos, [](double x) { return std::acos(x); }, -1.0f, 1.0f},
    {"atan", fmath::atan, [](double x) { return std::atan(x); }, -50.0f, 50.0f},
};

// Computed in double and rounded once, the results are the nearest float but for the rare
// argument whose true value lies within a hair of halfway between two floats.
constexpr double kMaxUlps = 0.501;

// Distance from the true value in units of the float spacing there.
double ulpError(float got, double truth) {
  const float rounded = static_cast<float>(truth);
  const float above = std::nextafter(std::fabs(rounded), kInf);
  const double ulp = static_cast<double>(above) - static_cast<double>(std::fabs(rounded));
  return std::fabs(static_cast<double>(got) - truth) / ulp;
}

std::string bitsOf(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%a (0x%08x)", static_cast<double>(v),
                std::bit_cast<std::uint32_t>(v));
  return text;
}

// Uniform values over the function's range, random bit patterns of every magnitude, and the
// neighbours of multiples of pi/4 and of the domain's ends, where reductions and square roots
// lose the most.
std::vector<float> argumentsFor(const Unary& f) {
  std::vector<float> xs;
  std::mt19937 random(20270102);
  std::uniform_real_distribution<float> uniform(f.low, f.high);
  for (int i = 0; i < 200000; ++i) xs.push_back(uniform(random));
  for (int i = 0; i < 200000; ++i) {
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(v) && (f.low < -1.0f || std::fabs(v) <= 1.0f)) xs.push_back(v);
  }
  for (int k = -64; k <= 64; ++k) {
    float v = static_cast<float>(k * 0.78539816339744830962);
    for (int step = 0; step < 8; ++step) {
      xs.push_back(v);
      v = std::nextafter(v, kInf);
    }
  }
  for (float end : {1.0f, -1.0f, 0.5f, -0.5f}) {
    float v = end;
    for (int step = 0; step < 64; ++step, v = std::nextafter(v, 0.0f)) xs.push_back(v);
  }
  return xs;
}

TEST(FloatMath, EachFunctionGivesTheNearestFloatToTheTrueValue) {
  for (const Unary& f : kUnary) {
    double worst = 0.0;
    float worstAt = 0.0f;
    for (float x : argumentsFor(f)) {
      const double truth = f.truth(x);
      // tan near its poles overflows float; nothing in the game asks there.
      if (!(std::fabs(truth) < kMax)) continue;
      const double error = ulpError(f.ours(x), truth);
      if (!(error <= worst)) {
        worst = error;
        worstAt = x;
      }
    }
    EXPECT_LT(worst, kMaxUlps) << f.name << " at " << bitsOf(worstAt);
  }
}

TEST(FloatMath, TwoArgumentFunctionsGiveTheNearestFloatInEveryQuadrant) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> uniform(-60.0f, 60.0f);
  double worstAtan2 = 0.0, worstHypot = 0.0;
  for (int i = 0; i < 400000; ++i) {
    // Every fourth pair mixes magnitudes far apart, as a heading from a near-zero velocity does.
    const float scale = i % 4 == 0 ? std::ldexp(1.0f, static_cast<int>(random() % 200) - 100) : 1;
    const float y = uniform(random) * scale;
    const float x = uniform(random);
    worstAtan2 = std::max(worstAtan2, ulpError(fmath::atan2(y, x), std::atan2(double(y), x)));
    worstHypot = std::max(worstHypot, ulpError(fmath::hypot(x, y), std::hypot(double(x), y)));
  }
  EXPECT_LT(worstAtan2, kMaxUlps);
  EXPECT_LT(worstHypot, kMaxUlps);
  // Near the largest and smallest floats, where a float sum of squares would overflow or vanish.
  EXPECT_EQ(fmath::hypot(kMax, kMax), kInf);
  EXPECT_EQ(fmath::hypot(3e38f, 1e38f), static_cast<float>(std::hypot(3e38, 1e38)));
  EXPECT_EQ(fmath::hypot(3e-45f, 4e-45f), static_cast<float>(std::hypot(3e-45f, 4e-45f)));
}

TEST(FloatMath, HugeArgumentsReduceExactly) {
  // Past the Cody-Waite range the reduction works on the argument's exact bits.
  double worst = 0.0;
  float worstAt = 0.0f;
  std::mt19937 random(99);
  for (int i = 0; i < 200000; ++i) {
    const auto bits =
        static_cast<std::uint32_t>(random() % (0x7f7fffffu - 0x49800000u)) + 0x49800000u;
    const float x = std::bit_cast<float>(bits);
    for (const double error : {ulpError(fmath::sin(x), std::sin(double(x))),
                               ulpError(fmath::cos(x), std::cos(double(x)))}) {
      if (error > worst) {
        worst = error;
        worstAt = x;
      }
    }
  }
  EXPECT_LT(worst, kMaxUlps) << "at " << bitsOf(worstAt);
  for (float x : {0x1p20f, std::nextafter(0x1p20f, 0.0f), kMax, -kMax, 1e22f, 0x1.5p100f}) {
    EXPECT_LT(ulpError(fmath::sin(x), std::sin(double(x))), kMaxUlps) << bitsOf(x);
    EXPECT_LT(ulpError(fmath::cos(x), std::cos(double(x))), kMaxUlps) << bitsOf(x);
    EXPECT_LT(ulpError(fmath::tan(x), std::tan(double(x))), kMaxUlps) << bitsOf(x);
  }
}

// Exact results: signed zeros, infinities, NaN and the domain's ends, as C99 gives them.
TEST(FloatMath, SpecialValuesAreTheCLibrarys) {
  struct Case {
    const char* what;
    float got;
    float expected;
  };
  const float halfPi = static_cast<float>(std::acos(0.0));
  const float pi = static_cast<float>(std::acos(-1.0));
  const Case cases[] = {
      {"sin(+0)", fmath::sin(0.0f), 0.0f},
      {"sin(-0)", fmath::sin(-0.0f), -0.0f},
      {"cos(-0)", fmath::cos(-0.0f), 1.0f},
      {"tan(-0)", fmath::tan(-0.0f), -0.0f},
      {"sin(inf)", fmath::sin(kInf), kNaN},
      {"cos(-inf)", fmath::cos(-kInf), kNaN},
      {"tan(nan)", fmath::tan(kNaN), kNaN},
      {"asin(-0)", fmath::asin(-0.0f), -0.0f},
      {"asin(1)", fmath::asin(1.0f), halfPi},
      {"asin(-1)", fmath::asin(-1.0f), -halfPi},
      {"asin(1.0000001)", fmath::asin(std::nextafter(1.0f, 2.0f)), kNaN},
      {"acos(1)", fmath::acos(1.0f), 0.0f},
      {"acos(-1)", fmath::acos(-1.0f), pi},
      {"acos(-0)", fmath::acos(-0.0f), halfPi},
      {"acos(-2)", fmath::acos(-2.0f), kNaN},
      {"atan(-0)", fmath::atan(-0.0f), -0.0f},
      {"atan(inf)", fmath::atan(kInf), halfPi},
      {"atan(-inf)", fmath::atan(-kInf), -halfPi},
      {"atan(nan)", fmath::atan(kNaN), kNaN},
      {"atan2(+0, +0)", fmath::atan2(0.0f, 0.0f), 0.0f},
      {"atan2(-0, +0)", fmath::atan2(-0.0f, 0.0f), -0.0f},
      {"atan2(+0, -0)", fmath::atan2(0.0f, -0.0f), pi},
      {"atan2(-0, -0)", fmath::atan2(-0.0f, -0.0f), -pi},
      {"atan2(-0, -1)", fmath::atan2(-0.0f, -1.0f), -pi},
      {"atan2(1, -0)", fmath::atan2(1.0f, -0.0f), halfPi},
      {"atan2(-1, +0)", fmath::atan2(-1.0f, 0.0f), -halfPi},
      {"atan2(1, -inf)", fmath::atan2(1.0f, -kInf), pi},
      {"atan2(-1, +inf)", fmath::atan2(-1.0f, kInf), -0.0f},
      {"atan2(inf, 5)", fmath::atan2(kInf, 5.0f), halfPi},
      {"atan2(inf, inf)", fmath::atan2(kInf, kInf), static_cast<float>(std::atan2(1.0, 1.0))},
      {"atan2(-inf, -inf)", fmath::atan2(-kInf, -kInf), static_cast<float>(std::atan2(-1.0, -1.0))},
      {"atan2(nan, 1)", fmath::atan2(kNaN, 1.0f), kNaN},
      {"atan2(1e-30, 1)", fmath::atan2(1e-30f, 1.0f), 1e-30f},
      {"hypot(-inf, nan)", fmath::hypot(-kInf, kNaN), kInf},
      {"hypot(nan, 1)", fmath::hypot(kNaN, 1.0f), kNaN},
      {"hypot(-3, 4)", fmath::hypot(-3.0f, 4.0f), 5.0f},
      {"hypot(-0, -0)", fmath::hypot(-0.0f, -0.0f), 0.0f},
  };
  for (const Case& c : cases) {
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(c.got)) << c.what << " gave " << bitsOf(c.got);
    } else {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(c.got), std::bit_cast<std::uint32_t>(c.expected))
          << c.what << " gave " << bitsOf(c.got) << ", expected " << bitsOf(c.expected);
    }
  }
}

}  // namespace
}  // namespace qv
