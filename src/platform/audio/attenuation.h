#pragma once

#include <glm/vec3.hpp>

namespace qv {

// Within this distance of the listener a sound plays at its full volume; beyond it the volume
// falls as kFullVolumeDistance / distance, and past kSilentDistance it is not heard at all.
inline constexpr float kFullVolumeDistance = 5.0f;
inline constexpr float kSilentDistance = 500.0f;

// Clamps a volume to 0..1, reading a value that is not a number as 0.
float clampVolume(float volume);

// The gain of a sound at `source` for a listener at `listener`, 0..1.
float distanceGain(glm::vec3 listener, glm::vec3 source);

}  // namespace qv
