/*
 * Turns a raw stick reading into a direction and strength with a round dead zone.
 */
#include "platform/input/gamepad.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace qv {

glm::vec2 stickAxes(glm::vec2 raw) {
  if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) return glm::vec2(0.0f);
  const glm::vec2 up{raw.x, -raw.y};
  const float length = glm::length(up);
  if (length <= GamepadState::kDeadZone) return glm::vec2(0.0f);
  // With a dead zone of 0.2, a length of 0.6 gives 0.4 / 0.8 = 0.5; diagonals beyond 1 are capped.
  const float scaled =
      std::min(1.0f, (length - GamepadState::kDeadZone) / (1.0f - GamepadState::kDeadZone));
  return up / length * scaled;
}

}  // namespace qv
