#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/animation/animator_controller.h"

namespace qv {

// Animator controller assets (assets/animators/NAME.json):
//
//   {
//     "parameters": [ {"name": "isRun", "type": "bool", "default": false},
//                     {"name": "isSwimTrigger", "type": "trigger"} ],
//     "states": [ {"name": "Idle", "duration_s": 2.0, "loop": true},
//                 {"name": "Death", "duration_s": 1.5} ],
//     "default_state": "Idle",
//     "transitions": [ {"from": "*", "to": "Death", "when": ["isDeath"]},
//                      {"from": "Attack", "to": "Idle", "when": ["!isAttack"], "exit_time": 1.0} ]
//   }
//
// - "parameters" and "transitions" may be left out; "default" (bool only) and "loop" default to
//   false. Parameter and state names are unique and non-empty; "*" is not a state name.
// - "from" is a state name, or "*" for any state. Each entry of "when" is a parameter name: a
//   bool must be true, "!name" a bool must be false, a trigger's name means the trigger is set.
// - "exit_time" (optional) is a fraction of the source state's duration; the transition waits
//   until the state has played that far (values past 1 wait for further loops).
// - "can_transition_to_self" (default false) lets a transition restart the state it leaves.
//   A transition from a state to itself must set it, since it could never fire otherwise.
// - A transition with neither conditions nor exit time always holds: last in the any-state
//   list, it is the "otherwise" rule of a flag-driven controller.
//
// Every problem is reported as "SOURCE: /json/pointer: what is wrong", the first one found.
struct ControllerLoad {
  std::shared_ptr<const AnimatorController> controller;  // null when the asset was rejected
  std::string error;
};

// `source` names the text in messages (usually its file path).
ControllerLoad parseController(std::string_view json_text, std::string_view source);

ControllerLoad loadControllerFile(const std::filesystem::path& path);

}  // namespace qv
