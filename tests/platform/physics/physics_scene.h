/*
 * Shared building blocks for the physics tests: descriptors for boxes, triggers and spheres, a
 * standard floor and player, and helpers that step a world and collect its events. The descriptor
 * functions only fill in a struct, which a test may still edit before passing it to createBody.
 * Lengths are half extents or radii, and a solid's position is its centre.
 */
#pragma once

#include <ostream>
#include <vector>

#include "platform/physics/physics_world.h"

namespace qv {

// Lives in the same namespace as ContactEvent so that GoogleTest finds it when it prints a failed
// comparison.
inline void PrintTo(const ContactEvent& e, std::ostream* os) {
  // Indexed by the numeric value of kind, so the order must match ContactKind, and a new kind
  // needs a name here.
  static constexpr const char* kNames[] = {"TriggerEnter", "TriggerExit", "CollisionEnter"};
  *os << kNames[int(e.kind)] << "(" << e.a << ", " << e.b << ")";
}

}  // namespace qv

namespace qv::physics_test {

// 50 steps make one second; several tests derive their expected numbers from this.
inline constexpr float kStep_s = 0.02f;

inline BodyDesc boxDesc(UserId userId, glm::vec3 position, glm::vec3 halfExtents,
                        BodyKind kind = BodyKind::Static, std::uint32_t layer = 0) {
  BodyDesc d;
  d.shape.kind = ShapeKind::Box;
  d.shape.halfExtents = halfExtents;
  d.kind = kind;
  d.layer = layer;
  d.userId = userId;
  d.position = position;
  return d;
}

inline BodyDesc triggerDesc(UserId userId, glm::vec3 position, glm::vec3 halfExtents,
                            BodyKind kind = BodyKind::Static, std::uint32_t layer = 0) {
  BodyDesc d = boxDesc(userId, position, halfExtents, kind, layer);
  d.isTrigger = true;
  return d;
}

inline BodyDesc sphereDesc(UserId userId, glm::vec3 position, float radius,
                           BodyKind kind = BodyKind::Dynamic, std::uint32_t layer = 0) {
  BodyDesc d;
  d.shape.kind = ShapeKind::Sphere;
  d.shape.radius = radius;
  d.kind = kind;
  d.layer = layer;
  d.userId = userId;
  d.position = position;
  return d;
}

// A 100 x 100 floor whose top is y = 0.
inline BodyId addFloor(PhysicsWorld& world, UserId userId, std::uint32_t layer = 0) {
  return world.createBody(boxDesc(userId, {0, -0.5f, 0}, {50, 0.5f, 50}, BodyKind::Static, layer));
}

// Capsule of radius 0.5 and height 2 standing with its feet on y = 0: its position is its middle.
inline CharacterId addPlayer(PhysicsWorld& world, UserId userId, glm::vec3 feet = {0, 0, 0}) {
  CharacterDesc d;
  d.radius = 0.5f;
  d.height = 2.0f;
  d.userId = userId;
  // Half the height is 1, and the extra 0.02 starts the capsule just clear of the floor.
  d.position = feet + glm::vec3(0, 1.02f, 0);
  CharacterId id = world.createCharacter(d);
  // Closes that gap and lets the floor stop the capsule, so over a floor the player is already
  // grounded when it is returned.
  world.move(id, {0, -0.1f, 0});
  return id;
}

// Returns a copy, which a later step cannot change.
inline std::vector<ContactEvent> eventsOf(const PhysicsWorld& world) {
  auto events = world.contactEvents();
  return {events.begin(), events.end()};
}

// Steps n times and gathers every event in order.
inline std::vector<ContactEvent> run(PhysicsWorld& world, int steps) {
  std::vector<ContactEvent> all;
  for (int i = 0; i < steps; ++i) {
    world.step(kStep_s);
    // Must be read after each step, because the world's list holds the events of the latest step
    // and not a running total.
    for (const ContactEvent& e : world.contactEvents()) all.push_back(e);
  }
  return all;
}

}  // namespace qv::physics_test
