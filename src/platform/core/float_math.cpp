#include "platform/core/float_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Only operations that IEEE 754 defines to the bit are used here (std::sqrt, std::floor,
// std::fabs and std::copysign among them), and the build turns fused multiply-adds off, so the
// same argument gives the same float on every compiler and C library.
namespace qv::fmath {
namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

// An argument reduced to r in about [-pi/4, pi/4] with x = r + quadrant * pi/2 (mod 2 pi).
struct Reduced {
  unsigned quadrant;
  double r;
};

// Cody-Waite: pi/2 in three parts, the first two short enough that k times them is exact for
// every k below 2^20, so x - k pi/2 keeps its low bits however close x lies to a multiple.
constexpr float kCodyWaiteLimit = 0x1p20f;
constexpr double kHalfPiHigh = 0x1.921fb544p+0;
constexpr double kHalfPiMiddle = 0x1.0b4611a6p-34;
constexpr double kHalfPiLow = 0x1.3198a2e037073p-69;

Reduced reduceModerate(double ax) {
  const double k = std::floor(ax * kTwoOverPi + 0.5);
  const double r = ((ax - k * kHalfPiHigh) - k * kHalfPiMiddle) - k * kHalfPiLow;
  return {static_cast<unsigned>(static_cast<std::int64_t>(k) & 3), r};
}

// The binary digits of 2/pi after the point, 32 to a word, behind a word of zeros so that a
// window may begin before the point. Computed in exact integer arithmetic from Machin's formula
// pi = 16 atan(1/5) - 4 atan(1/239); 256 digits reach the largest float's window.
constexpr std::uint32_t kTwoOverPiBits[] = {
    0x00000000, 0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0,
    0xdb629599, 0x3c439041, 0xfe5163ab, 0xdebbc561,
};

// 32 digits of kTwoOverPiBits from bit `at`, counted from the top of its first word.
std::uint32_t digitsAt(int at) {
  const auto word = static_cast<std::size_t>(at / 32);
  const int shift = at % 32;
  if (shift == 0) return kTwoOverPiBits[word];
  return (kTwoOverPiBits[word] << shift) | (kTwoOverPiBits[word + 1] >> (32 - shift));
}

// Payne-Hanek for large finite arguments, in integers: ax = m 2^e exactly, and of 2/pi only the
// 96 digits that can reach ax * 2/pi mod 4 matter (the ones above add multiples of 4, the ones
// below less than 2^-70).
Reduced reduceLarge(float ax) {
  std::uint32_t bits;
  std::memcpy(&bits, &ax, sizeof bits);
  const std::uint64_t m = (bits & 0x7fffffu) | 0x800000u;
  const int e = static_cast<int>(bits >> 23) - 150;
  // Digit i of 2/pi (weight 2^-i) sits at bit i + 31; the window starts at digit e - 1.
  const int at = e + 30;
  const std::uint64_t p2 = m * digitsAt(at + 64);
  const std::uint64_t p1 = m * digitsAt(at + 32) + (p2 >> 32);
  const std::uint64_t p0 = m * digitsAt(at) + (p1 >> 32);
  // The product has its binary point below bit 94: two quadrant bits, then the fraction.
  unsigned quadrant = static_cast<unsigned>(p0 >> 30) & 3;
  auto fraction = static_cast<std::int64_t>(((p0 & 0x3fffffffu) << 32) | (p1 & 0xffffffffu));
  if (fraction >= (std::int64_t{1} << 61)) {
    // Past half a quadrant: measure from the next one, so |r| stays within pi/4.
    ++quadrant;
    fraction -= std::int64_t{1} << 62;
  }
  const double f =
      static_cast<double>(fraction) * 0x1p-62 + static_cast<double>(p2 & 0xffffffffu) * 0x1p-94;
  return {quadrant & 3, f * kHalfPi};
}

Reduced reduce(float ax) {
  return ax < kCodyWaiteLimit ? reduceModerate(ax) : reduceLarge(ax);
}

// Taylor series on |r| <= pi/4: the first term left out is below 1e-13 of the sum, far under
// the half ulp of a float.
double sinSeries(double r) {
  const double z = r * r;
  return r + r * z *
                 (-1.0 / 6.0 +
                  z * (1.0 / 120.0 + z * (-1.0 / 5040.0 +
                                          z * (1.0 / 362880.0 + z * (-1.0 / 39916800.0 +
                                                                     z * (1.0 / 6227020800.0))))));
}

double cosSeries(double r) {
  const double z = r * r;
  return 1.0 + z * (-1.0 / 2.0 +
                    z * (1.0 / 24.0 +
                         z * (-1.0 / 720.0 +
                              z * (1.0 / 40320.0 +
                                   z * (-1.0 / 3628800.0 +
                                        z * (1.0 / 479001600.0 + z * (-1.0 / 87178291200.0)))))));
}

// arctan t for t >= 0 (infinity included). Above 1 it is pi/2 - arctan(1/t); two halvings,
// arctan t = 2 arctan(t / (1 + sqrt(1 + t^2))), bring [0, 1] down to [0, tan(pi/16)], where the
// alternating series to t^17 leaves out less than 1e-13 of the sum.
double atanNonNegative(double t) {
  const bool inverted = t > 1.0;
  if (inverted) t = 1.0 / t;
  t = t / (1.0 + std::sqrt(1.0 + t * t));
  t = t / (1.0 + std::sqrt(1.0 + t * t));
  const double z = t * t;
  double sum = 1.0 / 17.0;
  for (int n = 7; n >= 0; --n) sum = 1.0 / (2 * n + 1) - z * sum;
  const double a = 4.0 * t * sum;
  return inverted ? kHalfPi - a : a;
}

// The angle of the point (x, y) in the first quadrant, x and y >= 0 and not both infinite.
double firstQuadrantAngle(double y, double x) {
  if (y <= x) return x == 0.0 ? 0.0 : atanNonNegative(y / x);
  return kHalfPi - atanNonNegative(x / y);
}

// Reduced by quadrant: sin x is sin r, cos r, -sin r, -cos r for quadrants 0 to 3.
double sinReduced(const Reduced& a) {
  switch (a.quadrant) {
    case 0:
      return sinSeries(a.r);
    case 1:
      return cosSeries(a.r);
    case 2:
      return -sinSeries(a.r);
    default:
      return -cosSeries(a.r);
  }
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

float sin(float x) {
  if (!std::isfinite(x)) return x - x;
  const float s = static_cast<float>(sinReduced(reduce(std::fabs(x))));
  return std::signbit(x) ? -s : s;
}

float cos(float x) {
  if (!std::isfinite(x)) return x - x;
  Reduced a = reduce(std::fabs(x));
  ++a.quadrant;
  a.quadrant &= 3;
  return static_cast<float>(sinReduced(a));
}

float tan(float x) {
  if (!std::isfinite(x)) return x - x;
  const Reduced a = reduce(std::fabs(x));
  const double s = sinSeries(a.r);
  const double c = cosSeries(a.r);
  const float t = static_cast<float>(a.quadrant % 2 == 0 ? s / c : -c / s);
  return std::signbit(x) ? -t : t;
}

float asin(float x) {
  if (std::isnan(x)) return x;
  const double ax = std::fabs(x);
  if (ax > 1.0) return kNaN;
  const double c = std::sqrt((1.0 - ax) * (1.0 + ax));
  return std::copysign(static_cast<float>(firstQuadrantAngle(ax, c)), x);
}

float acos(float x) {
  if (std::isnan(x)) return x;
  const double ax = std::fabs(x);
  if (ax > 1.0) return kNaN;
  const double s = std::sqrt((1.0 - ax) * (1.0 + ax));
  const double a = firstQuadrantAngle(s, ax);
  return static_cast<float>(x < 0.0f ? kPi - a : a);
}

float atan(float x) {
  if (std::isnan(x)) return x;
  return std::copysign(static_cast<float>(atanNonNegative(std::fabs(x))), x);
}

float atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const double ay = std::fabs(y);
  const double ax = std::fabs(x);
  const double a = std::isinf(ay) && std::isinf(ax) ? kQuarterPi : firstQuadrantAngle(ay, ax);
  return std::copysign(static_cast<float>(std::signbit(x) ? kPi - a : a), y);
}

float hypot(float x, float y) {
  if (std::isinf(x) || std::isinf(y)) return std::numeric_limits<float>::infinity();
  if (std::isnan(x) || std::isnan(y)) return x + y;
  // Squares of floats are exact in double and their sum cannot overflow it.
  const double dx = x;
  const double dy = y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace qv::fmath
