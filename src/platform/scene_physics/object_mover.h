#pragma once

namespace qv {

// Components that move their object by code (rigid bodies, character controllers, navigation
// agents) derive from this. A collider on such an object, or below one in the hierarchy, becomes a
// kinematic body that follows the object each step, instead of a static one that never moves.
class ObjectMover {
 public:
  virtual ~ObjectMover() = default;
};

}  // namespace qv
