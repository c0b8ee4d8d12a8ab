#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"

namespace qv {

// The runtime of one animated object over a shared AnimatorController: parameter values, the
// current state and how far it has played.
//
// Order within a frame: gameplay sets parameters during its callbacks; nothing changes state
// until the next update(), which
//   1. tries transitions (skipped while disabled): the any-state ones, then the current state's
//      own, each in file order. The first whose conditions and exit time all hold is chosen.
//      If it leads back to the current state without can_transition_to_self, the animator stays
//      where it is this update; otherwise it enters the target from its start, and every trigger
//      the transition tested is consumed. At most one transition is taken per update;
//   2. advances the current (possibly new) state by dt.
// play() switches at once, so a state played during a frame is what update() starts from.
//
// Names that the controller does not know are ignored, as content faults are not crashes. Per-
// frame code resolves names once with paramId() and passes the ids (valid only with the
// controller they were resolved on); neither path allocates.
class Animator {
 public:
  struct CurrentState {
    StateId id;
    std::string_view name;
    // Playing time over the state's duration: one-shot states stop at 1, looping ones keep
    // counting (the whole part is the loops completed).
    float normalized_time;
  };

  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  const AnimatorController& controller() const { return *controller_; }
  ParamId paramId(std::string_view name) const { return controller_->paramId(name); }

  void setBool(std::string_view name, bool value) { setBool(paramId(name), value); }
  void setBool(ParamId id, bool value);
  // A trigger stays set until a transition that tests it is taken, or until it is reset.
  void setTrigger(std::string_view name) { setTrigger(paramId(name)); }
  void setTrigger(ParamId id);
  void resetTrigger(std::string_view name) { resetTrigger(paramId(name)); }
  void resetTrigger(ParamId id);
  // A bool's value, or whether a trigger is set; false for names the controller lacks.
  bool getBool(std::string_view name) const { return getBool(paramId(name)); }
  bool getBool(ParamId id) const;

  // Enters a state from its start, whether or not the animator is enabled.
  void play(std::string_view state_name) { play(controller_->stateId(state_name)); }
  void play(StateId state);

  // A disabled animator neither tries transitions nor advances time; it keeps its parameters
  // and its state, and carries on from there once enabled again.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }

  CurrentState currentState() const;

  void update(float dt_s);

 private:
  bool isParam(ParamId id, ParamType type) const;
  bool holds(const TransitionDef& transition) const;
  void enter(StateId state);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<std::uint8_t> values_;  // one per parameter, sized once
  StateId state_;
  float time_in_loop_s_ = 0.0f;  // within [0, duration] for one-shots, [0, duration) for loops
  std::uint32_t loops_done_ = 0;
  bool enabled_ = true;
};

}  // namespace qv
