#pragma once

namespace qv {

// BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, Rigidbody and CharacterController
// under their scene-file names. Safe to call more than once.
void registerScenePhysicsComponents();

}  // namespace qv
