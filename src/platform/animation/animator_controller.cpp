/*
 * Turns a controller definition into lookup tables: one name index each for parameters and states,
 * and a flattened list of the transitions to try from each state.
 */
#include "platform/animation/animator_controller.h"

#include <utility>

#include "platform/core/check.h"

namespace qv {
namespace {

std::vector<std::string_view> namesOf(const auto& defs) {
  std::vector<std::string_view> names;
  names.reserve(defs.size());
  for (const auto& d : defs) names.push_back(d.name);
  return names;
}

}  // namespace

AnimatorController::AnimatorController(ControllerDef def) : def_(std::move(def)) {
  QV_CHECK(!def_.states.empty() && def_.default_state.valid(),
           "a controller needs states and a default state");
  // The index views the strings held in def_, which stay put for the controller's lifetime.
  param_names_ = NameIndex(namesOf(def_.params));
  state_names_ = NameIndex(namesOf(def_.states));

  // Any-state transitions are repeated for every state so that one contiguous span answers a
  // lookup. With two states and transitions 0 (from state 0), 1 (from any) and 2 (from state 1),
  // order_ becomes {1, 0, 1, 2} and order_begin_ {0, 2, 4}.
  order_begin_.reserve(def_.states.size() + 1);
  for (std::size_t s = 0; s < def_.states.size(); ++s) {
    order_begin_.push_back(static_cast<std::uint32_t>(order_.size()));
    for (std::size_t t = 0; t < def_.transitions.size(); ++t) {
      if (!def_.transitions[t].from.valid()) order_.push_back(static_cast<std::uint32_t>(t));
    }
    for (std::size_t t = 0; t < def_.transitions.size(); ++t) {
      if (def_.transitions[t].from.index == static_cast<std::int32_t>(s)) {
        order_.push_back(static_cast<std::uint32_t>(t));
      }
    }
  }
  order_begin_.push_back(static_cast<std::uint32_t>(order_.size()));
}

// The id indexes the table unchecked, so it must be valid. The closing entry of order_begin_ gives
// the last state its end.
std::span<const std::uint32_t> AnimatorController::transitionOrder(StateId state) const {
  const std::uint32_t begin = order_begin_[state.index];
  const std::uint32_t end = order_begin_[state.index + 1];
  return std::span<const std::uint32_t>(order_).subspan(begin, end - begin);
}

}  // namespace qv
