#include "platform/physics/own_motion_world.h"

#include <algorithm>

#include "platform/core/float_math.h"

namespace qv::physics_detail {
namespace {

// No body turns more than an eighth of a turn in one step, as in Bullet, so a spinning body
// cannot tunnel its corners through a wall.
constexpr btScalar kMaxTurnPerStep = 0.78539816f;

// Where a body's velocities take it in timeStep.
btTransform integrated(const btRigidBody& body, btScalar timeStep) {
  const btTransform& from = body.getWorldTransform();
  const btVector3 origin = from.getOrigin() + body.getLinearVelocity() * timeStep;
  btQuaternion rotation = from.getRotation();
  const btVector3& spin = body.getAngularVelocity();
  const btScalar rate = spin.length();
  if (rate > 0.0f) {
    const btScalar half = std::min(rate * timeStep, kMaxTurnPerStep) * 0.5f;
    const btVector3 axis = spin / rate * fmath::sin(half);
    rotation = btQuaternion(axis.x(), axis.y(), axis.z(), fmath::cos(half)) * rotation;
    rotation.normalize();
  }
  return btTransform(rotation, origin);
}

}  // namespace

void OwnMotionWorld::saveKinematicState(btScalar timeStep) {
  if (timeStep == 0.0f) return;
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
    if (!body || !body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING)
      continue;
    btTransform now = body->getWorldTransform();
    if (btMotionState* state = body->getMotionState()) state->getWorldTransform(now);
    const btTransform& before = body->getInterpolationWorldTransform();
    const btVector3 linear = (now.getOrigin() - before.getOrigin()) / timeStep;
    // The turn from the last pose, the shorter way round, as an angle about an axis.
    btQuaternion turn = now.getRotation() * before.getRotation().inverse();
    if (turn.w() < 0.0f) turn = -turn;
    const btVector3 axis(turn.x(), turn.y(), turn.z());
    const btScalar sinHalf = axis.length();
    const btVector3 angular =
        sinHalf > 0.0f ? axis / sinHalf * (2.0f * fmath::atan2(sinHalf, turn.w()) / timeStep)
                       : btVector3(0.0f, 0.0f, 0.0f);
    body->setWorldTransform(now);
    body->setLinearVelocity(linear);
    body->setAngularVelocity(angular);
    body->setInterpolationLinearVelocity(linear);
    body->setInterpolationAngularVelocity(angular);
    body->setInterpolationWorldTransform(now);
  }
}

void OwnMotionWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject()) continue;
    // The solver works the velocities out; this is only where the body would go unhindered.
    body->applyDamping(timeStep);
    body->setInterpolationWorldTransform(integrated(*body, timeStep));
  }
}

void OwnMotionWorld::integrateTransforms(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->setHitFraction(1.0f);
    if (body->isActive() && !body->isStaticOrKinematicObject())
      body->proceedToTransform(integrated(*body, timeStep));
  }
}

}  // namespace qv::physics_detail
