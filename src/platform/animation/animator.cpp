/*
 * Runs one instance of a shared controller's state machine, with its own parameter values and play
 * position. Setters only store values; update() acts on them, taking at most one transition per
 * call and then advancing time in the resulting state. A trigger stays set until a transition uses
 * it or resetTrigger() clears it.
 */
#include "platform/animation/animator.h"

#include <cmath>
#include <utility>

#include "platform/core/check.h"

namespace qv {

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
  QV_CHECK(controller_ != nullptr, "an animator needs a controller");
  values_.reserve(controller_->params().size());
  for (const ParamDef& param : controller_->params()) values_.push_back(param.default_value);
  enter(controller_->defaultState());
}

// Guards the setters: an invalid id or one of another type is ignored.
bool Animator::isParam(ParamId id, ParamType type) const {
  return id.valid() && static_cast<std::size_t>(id.index) < values_.size() &&
         controller_->param(id).type == type;
}

void Animator::setBool(ParamId id, bool value) {
  if (isParam(id, ParamType::kBool)) values_[id.index] = value;
}

void Animator::setTrigger(ParamId id) {
  if (isParam(id, ParamType::kTrigger)) values_[id.index] = true;
}

void Animator::resetTrigger(ParamId id) {
  if (isParam(id, ParamType::kTrigger)) values_[id.index] = false;
}

bool Animator::getBool(ParamId id) const {
  return id.valid() && static_cast<std::size_t>(id.index) < values_.size() &&
         values_[id.index] != 0;
}

// Restarts the state even if it is already current, and leaves triggers set.
void Animator::play(StateId state) {
  if (state.valid() && static_cast<std::size_t>(state.index) < controller_->states().size()) {
    enter(state);
  }
}

Animator::CurrentState Animator::currentState() const {
  const StateDef& def = controller_->state(state_);
  // Three loops done and 0.5 s into a 2 s state give 3.25.
  return {state_, def.name, static_cast<float>(loops_done_) + time_in_loop_s_ / def.duration_s};
}

void Animator::enter(StateId state) {
  state_ = state;
  time_in_loop_s_ = 0.0f;
  loops_done_ = 0;
}

bool Animator::holds(const TransitionDef& transition) const {
  for (const Condition& condition : transition.conditions) {
    if ((values_[condition.param.index] != 0) != condition.equals) return false;
  }
  // A non-looping state stops at 1, so an exit time above 1 is never reached there.
  return !transition.has_exit_time || currentState().normalized_time >= transition.exit_time;
}

void Animator::update(float dt_s) {
  QV_CHECK(dt_s >= 0.0f, "frame time runs forwards");
  if (!enabled_) return;

  for (std::uint32_t index : controller_->transitionOrder(state_)) {
    const TransitionDef& transition = controller_->transition(index);
    if (!holds(transition)) continue;
    // Ends the search instead of trying later transitions, and leaves the triggers set.
    if (transition.to == state_ && !transition.can_transition_to_self) break;
    for (const Condition& condition : transition.conditions) {
      if (controller_->param(condition.param).type == ParamType::kTrigger) {
        values_[condition.param.index] = false;
      }
    }
    enter(transition.to);
    break;
  }

  const StateDef& def = controller_->state(state_);
  time_in_loop_s_ += dt_s;
  if (!def.loop) {
    if (time_in_loop_s_ > def.duration_s) time_in_loop_s_ = def.duration_s;
    return;
  }
  if (time_in_loop_s_ >= def.duration_s) {
    const float played_s = time_in_loop_s_;
    // At 3.2 s in a 1 s loop, 0.2 s remains and three loops are added; rounding absorbs float
    // error in the division.
    time_in_loop_s_ = std::fmod(played_s, def.duration_s);
    loops_done_ +=
        static_cast<std::uint32_t>(std::lround((played_s - time_in_loop_s_) / def.duration_s));
  }
}

}  // namespace qv
