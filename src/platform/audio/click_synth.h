#pragma once

#include <cstdint>
#include <vector>

namespace qv {

// A short, soft button click as mono signed 16-bit PCM at the given sample rate: a decaying
// sine burst with a quick attack, so it starts and ends at silence and never clips.
std::vector<std::int16_t> synthesizeClickPcm(int sampleRate_hz);

}  // namespace qv
