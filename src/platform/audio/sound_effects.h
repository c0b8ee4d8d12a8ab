#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace qv {

// The game's sounds, all made in code at start so the game ships no sound it did not make: the
// screens' button click, a strike landing, a bite being eaten, a predator's roar and the chime of
// a level's coins.
enum class Sound : std::uint8_t { Click, Strike, Eat, Roar, Chime };
inline constexpr std::size_t kSoundCount = 5;

// The names scenes and gameplay ask for, indexed by Sound.
inline constexpr std::array<std::string_view, kSoundCount> kSoundNames = {"click", "strike", "eat",
                                                                          "roar", "chime"};

constexpr std::optional<Sound> soundNamed(std::string_view name) {
  for (std::size_t i = 0; i < kSoundCount; ++i) {
    if (kSoundNames[i] == name) return static_cast<Sound>(i);
  }
  return std::nullopt;
}

// The sound as mono signed 16-bit PCM at the given sample rate. Every sound starts and ends at
// silence and peaks at or below half of full scale, so overlapping sounds do not clip.
std::vector<std::int16_t> synthesizePcm(Sound sound, int sampleRate_hz);

}  // namespace qv
