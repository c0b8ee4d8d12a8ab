/*
 * Merges the held steering keys and a stick drag into one direction no longer than 1. Key changes
 * and drags are only stored as they arrive, and axes() chooses between them when read, so keys
 * held through a drag steer again as soon as it ends.
 */
#include "platform/input/keyboard_joystick.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace qv {

std::optional<StickKey> stickKeyOf(Key key) {
  switch (key) {
    case Key::Up:
      return StickKey::Up;
    case Key::Down:
      return StickKey::Down;
    case Key::Left:
      return StickKey::Left;
    case Key::Right:
      return StickKey::Right;
    default:
      return std::nullopt;
  }
}

void KeyboardJoystick::setKey(StickKey key, bool down) {
  keys_[static_cast<std::size_t>(key)] = down;
}

void KeyboardJoystick::drag(glm::vec2 drag_px, float radius_px) {
  dragging_ = true;
  dragAxes_ = glm::vec2(0.0f);
  // The negated comparison also catches a NaN radius. Such a drag still counts as held, so it
  // reads as rest and not as the keys.
  if (!(radius_px > 0.0f) || !std::isfinite(drag_px.x) || !std::isfinite(drag_px.y)) return;
  // With radius 50, a drag of (30, -40) gives (0.6, 0.8): up becomes positive.
  const glm::vec2 axes{drag_px.x / radius_px, -drag_px.y / radius_px};
  const float length = glm::length(axes);
  if (!std::isfinite(length) || length < kTouchDeadZone) return;
  dragAxes_ = length > 1.0f ? axes / length : axes;
}

void KeyboardJoystick::releaseAll() {
  keys_ = {};
  dragging_ = false;
}

glm::vec2 KeyboardJoystick::axes() const {
  return dragging_ ? dragAxes_ : keyAxes();
}

glm::vec2 KeyboardJoystick::keyAxes() const {
  auto held = [this](StickKey a, StickKey b) {
    return keys_[static_cast<std::size_t>(a)] || keys_[static_cast<std::size_t>(b)];
  };
  // Opposite keys together cancel out.
  const float h = (held(StickKey::D, StickKey::Right) ? 1.0f : 0.0f) -
                  (held(StickKey::A, StickKey::Left) ? 1.0f : 0.0f);
  const float v = (held(StickKey::W, StickKey::Up) ? 1.0f : 0.0f) -
                  (held(StickKey::S, StickKey::Down) ? 1.0f : 0.0f);
  const glm::vec2 axes{h, v};
  // W with D gives (1, 1), scaled to about (0.71, 0.71).
  return h != 0.0f && v != 0.0f ? glm::normalize(axes) : axes;
}

}  // namespace qv
