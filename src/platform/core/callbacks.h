#pragma once

#include <cstdint>

namespace qv {

// The moments at which the engine calls components. A class is only dispatched the callbacks
// it overrides (see ComponentType), so a component without an every-frame update costs nothing
// per frame.
enum class Callback : uint8_t {
  Create,          // once, when the object is first active in the hierarchy
  Start,           // once, after Create and before the component's first frame callback
  Activated,       // each time the component becomes active and enabled
  Deactivated,     // each time it stops being active and enabled (or is destroyed)
  PhysicsStep,     // every fixed physics step (0.02 s of game time), before the world steps
  Update,          // every frame, in execution order
  AfterUpdate,     // every frame, after all Update calls (cameras)
  TriggerEnter,    // a trigger contact of this object began (after the world stepped)
  TriggerExit,     // a trigger contact of this object ended
  CollisionEnter,  // a solid contact of this object began
  ControllerHit,   // this object's character controller hit a collider during a move
  Count
};

using CallbackMask = uint32_t;

constexpr CallbackMask bit(Callback c) {
  return CallbackMask{1} << static_cast<unsigned>(c);
}

}  // namespace qv
