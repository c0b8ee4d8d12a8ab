#pragma once

#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <span>

namespace qv {

// The engine's key for whatever owns a collider; the physics world never interprets it.
using UserId = std::uint64_t;

inline constexpr std::uint32_t kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

// Handles are an index into the world's collider table plus the generation of that slot, so an id
// kept after its collider was removed reads as stale and every call taking it does nothing.
struct BodyId {
  std::uint32_t index = UINT32_MAX;
  std::uint32_t generation = 0;
  bool valid() const { return index != UINT32_MAX; }
  friend bool operator==(BodyId, BodyId) = default;
};

struct CharacterId {
  std::uint32_t index = UINT32_MAX;
  std::uint32_t generation = 0;
  bool valid() const { return index != UINT32_MAX; }
  friend bool operator==(CharacterId, CharacterId) = default;
};

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule, Mesh };

struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 halfExtents{0.5f};  // Box
  float radius = 0.5f;          // Sphere, Capsule
  float height = 2.0f;  // Capsule along local Y, caps included, as level designers measure it
  // Mesh (static bodies only): triangles as index triples into vertices; both are copied.
  std::span<const glm::vec3> vertices;
  std::span<const std::uint32_t> indices;
  glm::vec3 centre{0.0f};  // offset of the shape from the body's origin, in body axes
};

enum class BodyKind : std::uint8_t { Static, Kinematic, Dynamic };

struct BodyDesc {
  ShapeDesc shape;
  BodyKind kind = BodyKind::Static;
  float mass_kg = 1.0f;  // Dynamic only
  std::uint32_t layer = 0;
  bool isTrigger = false;
  UserId userId = 0;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Axes that the solver, gravity and set velocities may not change on a dynamic body.
struct FreezeFlags {
  bool positionX = false, positionY = false, positionZ = false;
  bool rotationX = false, rotationY = false, rotationZ = false;
  static constexpr FreezeFlags all() { return {true, true, true, true, true, true}; }
};

struct CharacterDesc {
  float radius = 0.5f;
  float height = 2.0f;  // total, caps included
  glm::vec3 centre{0.0f};
  float stepOffset_m = 0.3f;
  float slopeLimit_deg = 45.0f;
  std::uint32_t layer = 0;
  UserId userId = 0;
  glm::vec3 position{0.0f};
};

inline constexpr std::size_t kMaxMoveHits = 8;

// What one character move did. Hits are the colliders touched by the move's sweeps, each once, in
// the order they were first touched; a move that touches more than kMaxMoveHits keeps the first.
struct CharacterMove {
  bool grounded = false;
  std::uint8_t hitCount = 0;
  std::array<UserId, kMaxMoveHits> hitIds{};
  std::span<const UserId> hits() const { return {hitIds.data(), hitCount}; }
};

enum class ContactKind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };

// For trigger events `a` is the trigger; for collision enter `a` is the collider whose handle has
// the lower index.
struct ContactEvent {
  ContactKind kind;
  UserId a;
  UserId b;
  friend bool operator==(const ContactEvent&, const ContactEvent&) = default;
};

struct RayHit {
  UserId userId = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

// What a swept sphere may stop at: solid colliders on layerMask, only static ones with
// staticOnly, and none narrower than minWidth_m across x or z of its world box (a trunk, a fence,
// a rock: what a view sees past).
struct SweepFilter {
  std::uint32_t layerMask = kAllLayers;
  bool staticOnly = false;
  float minWidth_m = 0.0f;
};

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 centre() const { return (min + max) * 0.5f; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
};

}  // namespace qv
