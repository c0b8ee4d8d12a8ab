#pragma once

// The trigonometry the simulation uses, the same to the bit on every platform we build.
//
// The C libraries disagree in the last bit of sinf, cosf, atan2f, hypotf and their kin (glibc
// on the desktop, musl in WebAssembly), and one bit in a heading or a yaw is enough for a replay
// to drift apart. These are computed in double with nothing but IEEE operations (+, -, *, /,
// sqrt, floor and conversions), which every platform rounds alike, and rounded to float once at
// the end: within about half an ulp of the true value, with the C library's results for zeros,
// infinities and NaN. The C library's expf, logf, powf, sqrtf and fmodf already agree
// everywhere and are used as they are.
namespace qv::fmath {

float sin(float x);
float cos(float x);
float tan(float x);
float asin(float x);
float acos(float x);
float atan(float x);
float atan2(float y, float x);
// sqrt(x*x + y*y) without overflow; +inf when either is infinite, even beside a NaN.
float hypot(float x, float y);

}  // namespace qv::fmath
