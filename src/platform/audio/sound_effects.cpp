#include "platform/audio/sound_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/audio/click_synth.h"

namespace qv {
namespace {

constexpr double kPeak = 0.5 * 32767.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Every effect is a pitch that glides from start_hz to end_hz under a quick attack and an
// exponential decay, mixed with noise for the bite of a blow or a growl's rasp, and a wobble of
// the pitch for the growl's throat.
struct Recipe {
  double length_s;
  double attack_s;
  double decay_s;
  double start_hz;
  double end_hz;
  double noise;      // share of noise in the mix, 0..1
  double wobble_hz;  // rate of the pitch's tremble; 0 for none
  double wobbleDepth;
};

// Indexed by Sound; the click has its own synthesiser.
constexpr Recipe kRecipes[kSoundCount] = {
    {},
    {0.16, 0.002, 0.045, 180.0, 60.0, 0.55, 0.0, 0.0},      // strike: a thud with a slap on top
    {0.22, 0.004, 0.070, 420.0, 220.0, 0.35, 28.0, 0.25},   // eat: a wet, chewing crunch
    {1.10, 0.120, 0.450, 140.0, 85.0, 0.40, 31.0, 0.18},    // roar: a low, rasping growl
    {0.60, 0.004, 0.200, 1046.5, 1568.0, 0.0, 7.0, 0.004},  // chime: a bright, rising ring
};

// A small fixed generator so the sounds are the same on every machine and every run.
class Noise {
 public:
  double next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
  }

 private:
  std::uint64_t state_ = 0x2545F4914F6CDD1DULL;
};

std::vector<std::int16_t> render(const Recipe& r, int sampleRate_hz) {
  const auto count = static_cast<std::size_t>(r.length_s * sampleRate_hz);
  std::vector<std::int16_t> pcm(count);
  Noise noise;
  double phase = 0.0;
  double smoothed = 0.0;  // low-passed noise: a rumble rather than a hiss
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sampleRate_hz;
    const double along = t / r.length_s;
    double pitch = r.start_hz + (r.end_hz - r.start_hz) * along;
    if (r.wobble_hz > 0.0) pitch *= 1.0 + r.wobbleDepth * std::sin(kTwoPi * r.wobble_hz * t);
    phase += kTwoPi * pitch / sampleRate_hz;
    smoothed += 0.25 * (noise.next() - smoothed);
    const double attack = std::min(1.0, t / r.attack_s);
    const double tail = std::min(1.0, (r.length_s - t) / (0.1 * r.length_s));
    const double envelope = attack * std::exp(-t / r.decay_s) * std::max(0.0, tail);
    const double tone = std::sin(phase) * (1.0 - r.noise) + 2.0 * smoothed * r.noise;
    pcm[i] = static_cast<std::int16_t>(std::lround(kPeak * envelope * std::clamp(tone, -1.0, 1.0)));
  }
  return pcm;
}

}  // namespace

std::vector<std::int16_t> synthesizePcm(Sound sound, int sampleRate_hz) {
  if (sampleRate_hz <= 0) return {};
  if (sound == Sound::Click) return synthesizeClickPcm(sampleRate_hz);
  return render(kRecipes[static_cast<std::size_t>(sound)], sampleRate_hz);
}

}  // namespace qv
