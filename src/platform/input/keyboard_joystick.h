#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>

#include "platform/input/keys.h"

namespace qv {

// The keys that steer like the on-screen joystick: WASD and the arrows.
enum class StickKey : std::uint8_t { W, A, S, D, Up, Left, Down, Right };
inline constexpr std::size_t kStickKeyCount = 8;

// The arrows are game keys too (they move the focus round a menu's buttons) and steer as well.
std::optional<StickKey> stickKeyOf(Key key);

// The on-screen joystick's two axes from every source that can move it: a finger or the mouse
// dragging the stick, or the steering keys. A drag wins while it is held; when it ends the keys
// steer again.
class KeyboardJoystick {
 public:
  // Below this share of the stick's radius a drag reads as rest, so a thumb resting on the stick
  // does not set the animal running.
  static constexpr float kTouchDeadZone = 0.1f;

  void setKey(StickKey key, bool down);
  // drag_px is from the stick's centre to the pointer, in window pixels (+y down, as pointer
  // positions are); radius_px is the stick's travel. The result is clamped to length 1.
  void drag(glm::vec2 drag_px, float radius_px);
  void endDrag() { dragging_ = false; }
  // Lets go of the keys and the drag, as when the window loses focus.
  void releaseAll();

  // x horizontal (+ right), y vertical (+ up); a diagonal of two keys has length 1.
  glm::vec2 axes() const;

 private:
  glm::vec2 keyAxes() const;

  std::array<bool, kStickKeyCount> keys_{};
  bool dragging_ = false;
  glm::vec2 dragAxes_{0.0f};
};

}  // namespace qv
