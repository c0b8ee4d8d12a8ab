/*
 * Reads a controller's JSON into a ControllerDef and builds the shared AnimatorController from it.
 * A file's text passes through parseController to readController, which hands each section to a
 * reader of its own. The readers check values as they go and carry the JSON pointer of the current
 * one in `where`, so that a refusal names the exact spot. Names become indexes on the way, which
 * leaves the finished definition with ids that are in range, as the AnimatorController constructor
 * requires.
 */
#include "platform/animation/controller_loader.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/json_text.h"

namespace qv {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kAnyState = "*";
// Shorter states cannot be seen at any frame rate, and would make loop counts explode.
constexpr float kMinDuration_s = 0.001f;

std::string inQuotes(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

std::string readName(const Json& object, const std::string& where) {
  std::string name = readString(requiredKey(object, where, "name"), jsonChild(where, "name"));
  if (name.empty()) refuseAt(jsonChild(where, "name"), "must not be empty");
  return name;
}

std::vector<ParamDef> readParams(const Json& root) {
  std::vector<ParamDef> params;
  // Without this section the list stays empty, and a "when" entry that names a parameter is then
  // refused as unknown.
  const Json* list = optionalKey(root, "parameters");
  if (!list) return params;
  forEachObject(*list, "/parameters", {"name", "type", "default"},
                [&](const Json& entry, const std::string& where) {
                  ParamDef param;
                  param.name = readName(entry, where);
                  // A leading "!" is how "when" spells negation, so a parameter called "!run"
                  // would be read there as "run must be false".
                  if (param.name.starts_with('!'))
                    refuseAt(jsonChild(where, "name"), "must not start with \"!\"");
                  for (const ParamDef& earlier : params) {
                    if (earlier.name == param.name) {
                      refuseAt(jsonChild(where, "name"),
                               "duplicate parameter " + inQuotes(param.name));
                    }
                  }
                  const std::string type =
                      readString(requiredKey(entry, where, "type"), jsonChild(where, "type"));
                  if (type == "bool") {
                    param.type = ParamType::kBool;
                    param.default_value = readBool(entry, where, "default", false);
                  } else if (type == "trigger") {
                    param.type = ParamType::kTrigger;
                    // Refused even when the value is false, so that a trigger's default_value
                    // keeps its initial false.
                    if (entry.contains("default"))
                      refuseAt(jsonChild(where, "default"), "a trigger has no default");
                  } else {
                    refuseAt(jsonChild(where, "type"), "must be \"bool\" or \"trigger\"");
                  }
                  params.push_back(std::move(param));
                });
  return params;
}

std::vector<StateDef> readStates(const Json& root) {
  const std::string list = jsonChild("", "states");
  const Json& states_json = requiredKey(root, "", "states");
  expectArray(states_json, list);
  if (states_json.empty()) refuseAt(list, "a controller needs at least one state");
  std::vector<StateDef> states;
  forEachObject(
      states_json, list, {"name", "duration_s", "loop"},
      [&](const Json& entry, const std::string& where) {
        StateDef state;
        state.name = readName(entry, where);
        // readTransitions tests "from" for "*" before it looks up any state, so a state of that
        // name could never be chosen as a source.
        if (state.name == kAnyState) {
          refuseAt(jsonChild(where, "name"), "\"*\" is reserved for transitions from any state");
        }
        // resolveState takes the first match, so a second state with the same name could never be
        // reached by name.
        for (const StateDef& earlier : states) {
          if (earlier.name == state.name) {
            refuseAt(jsonChild(where, "name"), "duplicate state " + inQuotes(state.name));
          }
        }
        state.duration_s =
            readNumber(requiredKey(entry, where, "duration_s"), jsonChild(where, "duration_s"));
        if (state.duration_s < kMinDuration_s) {
          refuseAt(jsonChild(where, "duration_s"), "must be at least 0.001 seconds");
        }
        state.loop = readBool(entry, where, "loop", false);
        states.push_back(std::move(state));
      });
  return states;
}

// Returns the position of the name in `states`, which becomes the state's id. The function ends in
// refuseAt without a return value, so it relies on that call not coming back.
StateId resolveState(const Json& value, const std::string& where,
                     const std::vector<StateDef>& states) {
  const std::string name = readString(value, where);
  for (std::size_t s = 0; s < states.size(); ++s) {
    if (states[s].name == name) return {static_cast<std::int32_t>(s)};
  }
  refuseAt(where, "unknown state " + inQuotes(name));
}

// Splits an optional "!" from the name and looks the rest up. If isAttack is parameter 2,
// "!isAttack" gives {2, false} and "isAttack" gives {2, true}.
Condition readCondition(const Json& value, const std::string& where,
                        const std::vector<ParamDef>& params) {
  std::string_view text = readString(value, where);
  const bool negated = text.starts_with('!');
  if (negated) text.remove_prefix(1);
  for (std::size_t p = 0; p < params.size(); ++p) {
    if (params[p].name != text) continue;
    // A trigger condition can only ask for "set", which is why `equals` is true for every trigger
    // that gets past this point.
    if (negated && params[p].type == ParamType::kTrigger) {
      refuseAt(where, "trigger " + inQuotes(text) + " cannot be negated");
    }
    return {{static_cast<std::int32_t>(p)}, !negated};
  }
  refuseAt(where, "unknown parameter " + inQuotes(text));
}

std::vector<TransitionDef> readTransitions(const Json& root, const std::vector<ParamDef>& params,
                                           const std::vector<StateDef>& states) {
  std::vector<TransitionDef> transitions;
  const Json* list = optionalKey(root, "transitions");
  if (!list) return transitions;
  const std::initializer_list<std::string_view> known = {"from", "to", "when", "exit_time",
                                                         "can_transition_to_self"};
  forEachObject(*list, "/transitions", known, [&](const Json& entry, const std::string& where) {
    TransitionDef transition;
    const Json& from = requiredKey(entry, where, "from");
    // For "*" the source keeps its default index of -1, the mark by which AnimatorController puts
    // a transition in every state's list.
    if (!(from.is_string() && from.get_ref<const std::string&>() == kAnyState)) {
      transition.from = resolveState(from, jsonChild(where, "from"), states);
    }
    // "to" has no wildcard: "*" goes through the ordinary lookup and is refused, since readStates
    // lets no state have that name.
    transition.to = resolveState(requiredKey(entry, where, "to"), jsonChild(where, "to"), states);
    if (const Json* when = optionalKey(entry, "when")) {
      expectArray(*when, jsonChild(where, "when"));
      for (std::size_t c = 0; c < when->size(); ++c) {
        transition.conditions.push_back(
            readCondition((*when)[c], jsonChild(jsonChild(where, "when"), c), params));
      }
    }
    // The flag is kept apart from the number because 0 is an accepted exit time and must differ
    // from a missing one. For a looping state of 2 s, an exit_time of 1.5 means 3 s of play,
    // halfway through the second loop.
    if (const Json* exit = optionalKey(entry, "exit_time")) {
      transition.has_exit_time = true;
      transition.exit_time = readNumber(*exit, jsonChild(where, "exit_time"));
      if (transition.exit_time < 0.0f) refuseAt(jsonChild(where, "exit_time"), "must be 0 or more");
    }
    transition.can_transition_to_self = readBool(entry, where, "can_transition_to_self", false);
    // This catches only a named source. An any-state transition has source index -1, which never
    // equals a resolved target, so it loads without the flag, and the animator deals with the case
    // where it leads back to the current state.
    if (transition.from == transition.to && !transition.can_transition_to_self) {
      refuseAt(where, "leads from " + inQuotes(states[transition.to.index].name) +
                          " back to itself, which needs \"can_transition_to_self\": true");
    }
    transitions.push_back(std::move(transition));
  });
  return transitions;
}

ControllerDef readController(const Json& root) {
  expectObject(root, "");
  knownKeys(root, "", {"parameters", "states", "default_state", "transitions"});
  ControllerDef def;
  // Parameters and states come first because default_state and the transitions are resolved to
  // positions in these two vectors. Reordering either vector afterwards would leave those ids
  // pointing at the wrong entries.
  def.params = readParams(root);
  def.states = readStates(root);
  def.default_state = resolveState(requiredKey(root, "", "default_state"),
                                   jsonChild("", "default_state"), def.states);
  def.transitions = readTransitions(root, def.params, def.states);
  return def;
}

}  // namespace

ControllerLoad parseController(std::string_view json_text, std::string_view source) {
  ControllerLoad load;
  readJsonContent(json_text, source, load.error, [&](const Json& root) {
    // The pointer is assigned only after both reading and construction have finished, so content
    // refused halfway leaves it null rather than half built.
    load.controller = std::make_shared<const AnimatorController>(readController(root));
  });
  return load;
}

ControllerLoad loadControllerFile(const std::filesystem::path& path) {
  // generic_string uses forward slashes on every platform, which keeps the source name in messages
  // the same everywhere.
  const std::string source = path.generic_string();
  ControllerLoad load;
  if (const auto text = readContentFile(path, source, load.error)) {
    return parseController(*text, source);
  }
  return load;
}

}  // namespace qv
