/*
 * Computes the volume clamp and distance falloff that both audio backends multiply into a sound's
 * gain.
 */
#include "platform/audio/attenuation.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace qv {

float clampVolume(float volume) {
  // Negated because comparisons with NaN are false, so NaN returns 0 here too.
  if (!(volume > 0.0f)) return 0.0f;
  return std::min(volume, 1.0f);
}

float distanceGain(glm::vec3 listener, glm::vec3 source) {
  const float distance = glm::length(source - listener);
  if (!std::isfinite(distance) || distance > kSilentDistance) return 0.0f;
  if (distance <= kFullVolumeDistance) return 1.0f;
  // At distance 20 the gain is 5 / 20 = 0.25.
  return kFullVolumeDistance / distance;
}

}  // namespace qv
