#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/physics_types.h"

namespace qv::physics_detail {

struct WorldState;

// Turns the pairs touching after each step into begin/end events by comparing with the previous
// step. A pair is a 64-bit key of two collider-table indices: (trigger, other) for trigger pairs,
// (lower, higher) for solid pairs, so sorting the keys gives an order Bullet cannot disturb.
class ContactTracker {
 public:
  ContactTracker();

  // Call after the world has stepped and its broadphase pairs are current.
  void update(WorldState& state);
  // Drops every pair involving the collider so a reused slot inherits nothing; no events.
  void forget(std::uint32_t index);

  std::span<const ContactEvent> events() const { return events_; }

 private:
  void collectTriggerPairs(WorldState& state);
  void collectSolidPairs(WorldState& state);
  void emitTriggerChanges(const WorldState& state);
  void emitSolidEnters(const WorldState& state);

  std::vector<std::uint64_t> triggerNow_, triggerBefore_;
  std::vector<std::uint64_t> solidNow_, solidBefore_;
  std::vector<ContactEvent> events_;
};

}  // namespace qv::physics_detail
