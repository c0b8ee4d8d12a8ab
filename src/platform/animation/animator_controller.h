#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/name_index.h"

namespace qv {

// Dense handles into one controller's parameters and states, resolved once by name so that
// per-frame code passes integers. A default-constructed id names nothing and is ignored.
struct ParamId {
  std::int32_t index = -1;
  bool valid() const { return index >= 0; }
  friend bool operator==(ParamId, ParamId) = default;
};

struct StateId {
  std::int32_t index = -1;
  bool valid() const { return index >= 0; }
  friend bool operator==(StateId, StateId) = default;
};

enum class ParamType : std::uint8_t { kBool, kTrigger };

struct ParamDef {
  std::string name;
  ParamType type = ParamType::kBool;
  bool default_value = false;  // always false for triggers
};

struct StateDef {
  std::string name;
  float duration_s = 1.0f;
  bool loop = false;
};

// A bool condition holds when the parameter equals `equals`; a trigger condition holds while
// the trigger is set (`equals` is then true).
struct Condition {
  ParamId param;
  bool equals = true;
};

struct TransitionDef {
  StateId from;  // invalid: from any state
  StateId to;
  std::vector<Condition> conditions;  // all must hold
  bool has_exit_time = false;
  float exit_time = 0.0f;  // fraction of the source state's duration; past 1 counts loops
  bool can_transition_to_self = false;
};

struct ControllerDef {
  std::vector<ParamDef> params;
  std::vector<StateDef> states;
  StateId default_state;
  std::vector<TransitionDef> transitions;  // in file order
};

// The immutable shape of an animator: parameters, states and transitions. One instance per
// asset file is shared by every Animator that uses it, so it can be neither copied nor moved
// (its name index points into its own strings).
class AnimatorController {
 public:
  // `def` must already be valid (ids in range); the loader checks content before building.
  explicit AnimatorController(ControllerDef def);
  AnimatorController(const AnimatorController&) = delete;
  AnimatorController& operator=(const AnimatorController&) = delete;

  ParamId paramId(std::string_view name) const { return {param_names_.find(name)}; }
  StateId stateId(std::string_view name) const { return {state_names_.find(name)}; }

  std::span<const ParamDef> params() const { return def_.params; }
  std::span<const StateDef> states() const { return def_.states; }
  const ParamDef& param(ParamId id) const { return def_.params[id.index]; }
  const StateDef& state(StateId id) const { return def_.states[id.index]; }
  StateId defaultState() const { return def_.default_state; }

  // The order in which an animator tries transitions from `state`: every any-state transition
  // first, then the state's own, each group in file order.
  std::span<const std::uint32_t> transitionOrder(StateId state) const;
  const TransitionDef& transition(std::uint32_t index) const { return def_.transitions[index]; }

 private:
  ControllerDef def_;
  NameIndex param_names_;
  NameIndex state_names_;
  // For each state s, order_[order_begin_[s] .. order_begin_[s + 1]) lists transition indices.
  std::vector<std::uint32_t> order_;
  std::vector<std::uint32_t> order_begin_;
};

}  // namespace qv
