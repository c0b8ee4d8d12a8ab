#include "platform/audio/click_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv {
namespace {

constexpr double kLength_s = 0.045;
constexpr double kAttack_s = 0.002;
constexpr double kDecay_s = 0.010;
constexpr double kPitch_hz = 1800.0;
// Peak at about half of full scale leaves headroom when several clicks overlap in the mixer.
constexpr double kPeak = 0.5 * 32767.0;

}  // namespace

std::vector<std::int16_t> synthesizeClickPcm(int sampleRate_hz) {
  std::vector<std::int16_t> pcm;
  if (sampleRate_hz <= 0) return pcm;
  const auto count = static_cast<std::size_t>(kLength_s * sampleRate_hz);
  pcm.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sampleRate_hz;
    const double attack = std::min(1.0, t / kAttack_s);
    // The tail is faded to exact zero over the last tenth so the clip ends without a pop.
    const double tail = std::min(1.0, (kLength_s - t) / (0.1 * kLength_s));
    const double envelope = attack * std::exp(-t / kDecay_s) * tail;
    const double sample = kPeak * envelope * std::sin(2.0 * std::numbers::pi * kPitch_hz * t);
    pcm[i] = static_cast<std::int16_t>(std::lround(sample));
  }
  return pcm;
}

}  // namespace qv
