#pragma once

#include <btBulletDynamicsCommon.h>

namespace qv::physics_detail {

// Bullet's dynamics world with the three steps that turn bodies done by us: a kinematic body's
// velocity from its last two poses, and a dynamic body's predicted and final pose from its
// velocity. Bullet's own versions take the angle of a rotation with acosf and build the turn
// with sinf and cosf, which round differently in each C library, so the same run would part
// between the desktop and the web build. Ours use the game's own trigonometry and leave out
// continuous collision, which no body here asks for (Bullet still predicts poses with its own
// for that before the solver, and throws them away unused).
class OwnMotionWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void saveKinematicState(btScalar timeStep) override;
  void predictUnconstraintMotion(btScalar timeStep) override;
  void integrateTransforms(btScalar timeStep) override;
};

}  // namespace qv::physics_detail
