/*
 * Turns JSON text into a checked ControllerDef and builds a shared AnimatorController from it.
 * Parameters and states are read first, because the default state and the transitions name them
 * and are resolved to positions in those lists. Each reader is told where its value sits in the
 * document, so the first fault found throws a Rejection with its place, and parseController()
 * turns that into a message beside a null controller. Text that parseJsonText() refuses never
 * reaches the readers.
 */
#include "platform/animation/controller_loader.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "platform/core/json_text.h"

namespace qv {
namespace {

using Json = nlohmann::json;
using Pointer = Json::json_pointer;

// Stands for any source state in a transition's "from". readStates() refuses it as a state name,
// so the two meanings cannot clash.
constexpr std::string_view kAnyState = "*";
// Shorter states cannot be seen at any frame rate, and would make loop counts explode.
constexpr float kMinDuration_s = 0.001f;

// Thrown inside the loader only; parseController turns it into the returned message.
struct Rejection {
  // Path to the faulty value, such as /states/2/duration_s; for a missing key, the object that
  // lacks it.
  Pointer where;
  std::string what;
};

// Being noreturn, it can end functions that return a value, such as resolveState(), once their
// search has failed.
[[noreturn]] void reject(const Pointer& where, std::string what) {
  throw Rejection{where, std::move(what)};
}

std::string inQuotes(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

void expectObject(const Json& value, const Pointer& where) {
  if (!value.is_object()) reject(where, "expected an object");
}

void expectArray(const Json& value, const Pointer& where) {
  if (!value.is_array()) reject(where, "expected an array");
}

// Catches misspelt optional keys: "lop" for "loop" is reported instead of quietly leaving the
// state a one-shot. Call expectObject() first, because items() also walks arrays, using their
// indices as keys.
void checkKeys(const Json& object, const Pointer& where,
               std::initializer_list<std::string_view> allowed) {
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || key == a;
    if (!known) reject(where / key, "unknown key");
  }
}

// The returned reference points into the parsed document, so it must not outlive it.
const Json& required(const Json& object, const Pointer& where, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) reject(where, "missing key " + inQuotes(key));
  return *it;
}

std::string readString(const Json& value, const Pointer& where) {
  if (!value.is_string()) reject(where, "expected a string");
  return value.get<std::string>();
}

// Only an absent key gives the fallback; null, 0 or "true" in quotes is rejected.
bool readBool(const Json& object, const Pointer& where, const char* key, bool fallback) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_boolean()) reject(where / key, "expected true or false");
  return it->get<bool>();
}

// A number such as 1e39 is valid JSON and fits a double but not a float, so the conversion can
// fail and is checked.
float readNumber(const Json& value, const Pointer& where) {
  if (!value.is_number()) reject(where, "expected a number");
  const std::optional<float> number = finiteFloat(value);
  if (!number) reject(where, "number beyond the 32-bit float range");
  return *number;
}

std::string readName(const Json& object, const Pointer& where) {
  std::string name = readString(required(object, where, "name"), where / "name");
  if (name.empty()) reject(where / "name", "must not be empty");
  return name;
}

// The list may be absent, which gives a controller without parameters. An entry's position in the
// result becomes its ParamId index, so the order must be kept.
std::vector<ParamDef> readParams(const Json& root) {
  std::vector<ParamDef> params;
  auto it = root.find("parameters");
  if (it == root.end()) return params;
  const Pointer list = Pointer() / "parameters";
  expectArray(*it, list);
  for (std::size_t i = 0; i < it->size(); ++i) {
    const Json& entry = (*it)[i];
    const Pointer where = list / i;
    expectObject(entry, where);
    checkKeys(entry, where, {"name", "type", "default"});
    ParamDef param;
    param.name = readName(entry, where);
    // readCondition() takes a leading "!" as negation, so a condition could not refer to such a
    // name.
    if (param.name.starts_with('!')) reject(where / "name", "must not start with \"!\"");
    // Conditions resolve to the first parameter with a matching name, so they could never reach a
    // second one.
    for (const ParamDef& earlier : params) {
      if (earlier.name == param.name) {
        reject(where / "name", "duplicate parameter " + inQuotes(param.name));
      }
    }
    const std::string type = readString(required(entry, where, "type"), where / "type");
    if (type == "bool") {
      param.type = ParamType::kBool;
      param.default_value = readBool(entry, where, "default", false);
    } else if (type == "trigger") {
      param.type = ParamType::kTrigger;
      // Even "default": false is refused here; default_value keeps its initial false, so triggers
      // start unset.
      if (entry.contains("default")) reject(where / "default", "a trigger has no default");
    } else {
      reject(where / "type", "must be \"bool\" or \"trigger\"");
    }
    params.push_back(std::move(param));
  }
  return params;
}

std::vector<StateDef> readStates(const Json& root) {
  const Pointer list = Pointer() / "states";
  const Json& states_json = required(root, Pointer(), "states");
  expectArray(states_json, list);
  // The controller's constructor asserts that there is at least one state, so an empty list has to
  // stop here.
  if (states_json.empty()) reject(list, "a controller needs at least one state");
  std::vector<StateDef> states;
  for (std::size_t i = 0; i < states_json.size(); ++i) {
    const Json& entry = states_json[i];
    const Pointer where = list / i;
    expectObject(entry, where);
    checkKeys(entry, where, {"name", "duration_s", "loop"});
    StateDef state;
    state.name = readName(entry, where);
    if (state.name == kAnyState) {
      reject(where / "name", "\"*\" is reserved for transitions from any state");
    }
    for (const StateDef& earlier : states) {
      if (earlier.name == state.name) {
        reject(where / "name", "duplicate state " + inQuotes(state.name));
      }
    }
    state.duration_s = readNumber(required(entry, where, "duration_s"), where / "duration_s");
    // This also rules out zero and negative durations, which matters because the animator divides
    // by the duration.
    if (state.duration_s < kMinDuration_s) {
      reject(where / "duration_s", "must be at least 0.001 seconds");
    }
    state.loop = readBool(entry, where, "loop", false);
    states.push_back(std::move(state));
  }
  return states;
}

StateId resolveState(const Json& value, const Pointer& where, const std::vector<StateDef>& states) {
  const std::string name = readString(value, where);
  for (std::size_t s = 0; s < states.size(); ++s) {
    if (states[s].name == name) return {static_cast<std::int32_t>(s)};
  }
  reject(where, "unknown state " + inQuotes(name));
}

// With "grounded" as parameter 3, "grounded" gives {3, true} and "!grounded" gives {3, false}.
// Only one "!" is stripped, so "!!grounded" looks for "!grounded" and ends as an unknown
// parameter, as does a lone "!", since names cannot be empty.
Condition readCondition(const Json& value, const Pointer& where,
                        const std::vector<ParamDef>& params) {
  if (!value.is_string()) reject(where, "expected a string");
  std::string_view text = value.get_ref<const std::string&>();
  const bool negated = text.starts_with('!');
  if (negated) text.remove_prefix(1);
  for (std::size_t p = 0; p < params.size(); ++p) {
    if (params[p].name != text) continue;
    // Keeps the rule that a trigger's condition has equals set to true.
    if (negated && params[p].type == ParamType::kTrigger) {
      reject(where, "trigger " + inQuotes(text) + " cannot be negated");
    }
    return {{static_cast<std::int32_t>(p)}, !negated};
  }
  reject(where, "unknown parameter " + inQuotes(text));
}

std::vector<TransitionDef> readTransitions(const Json& root, const std::vector<ParamDef>& params,
                                           const std::vector<StateDef>& states) {
  std::vector<TransitionDef> transitions;
  auto it = root.find("transitions");
  if (it == root.end()) return transitions;
  const Pointer list = Pointer() / "transitions";
  expectArray(*it, list);
  for (std::size_t i = 0; i < it->size(); ++i) {
    const Json& entry = (*it)[i];
    const Pointer where = list / i;
    expectObject(entry, where);
    checkKeys(entry, where, {"from", "to", "when", "exit_time", "can_transition_to_self"});
    TransitionDef transition;
    const Json& from = required(entry, where, "from");
    // For "*" the source keeps its default index of -1, which the controller reads as any state. A
    // value that is not a string goes on to resolveState(), which rejects it.
    if (!(from.is_string() && from.get_ref<const std::string&>() == kAnyState)) {
      transition.from = resolveState(from, where / "from", states);
    }
    transition.to = resolveState(required(entry, where, "to"), where / "to", states);
    // With "when" absent or empty there are no conditions, so the transition holds at once, or as
    // soon as its exit time is reached.
    if (auto when = entry.find("when"); when != entry.end()) {
      expectArray(*when, where / "when");
      for (std::size_t c = 0; c < when->size(); ++c) {
        transition.conditions.push_back(readCondition((*when)[c], where / "when" / c, params));
      }
    }
    if (auto exit = entry.find("exit_time"); exit != entry.end()) {
      transition.has_exit_time = true;
      transition.exit_time = readNumber(*exit, where / "exit_time");
      if (transition.exit_time < 0.0f) reject(where / "exit_time", "must be 0 or more");
    }
    transition.can_transition_to_self = readBool(entry, where, "can_transition_to_self", false);
    // An any-state source has index -1 and so never equals a resolved target. Such a transition
    // passes even without the flag, and Animator::update() deals with it when it leads to the
    // current state.
    if (transition.from == transition.to && !transition.can_transition_to_self) {
      reject(where, "leads from " + inQuotes(states[transition.to.index].name) +
                        " back to itself, which needs \"can_transition_to_self\": true");
    }
    transitions.push_back(std::move(transition));
  }
  return transitions;
}

ControllerDef readController(const Json& root) {
  expectObject(root, Pointer());
  checkKeys(root, Pointer(), {"parameters", "states", "default_state", "transitions"});
  ControllerDef def;
  def.params = readParams(root);
  def.states = readStates(root);
  def.default_state = resolveState(required(root, Pointer(), "default_state"),
                                   Pointer() / "default_state", def.states);
  def.transitions = readTransitions(root, def.params, def.states);
  return def;
}

// Gives text such as "creature.json: /states/0/loop: expected true or false". The pointer to the
// root converts to an empty string, so "/" is shown in its place.
std::string message(std::string_view source, const Pointer& where, std::string_view what) {
  std::string pointer = where.to_string();
  if (pointer.empty()) pointer = "/";
  return std::string(source) + ": " + pointer + ": " + std::string(what);
}

}  // namespace

ControllerLoad parseController(std::string_view json_text, std::string_view source) {
  JsonProblem problem;
  const std::optional<Json> root = parseJsonText(json_text, problem);
  if (!root) return {nullptr, std::string(source) + ": " + problem.pointer + ": " + problem.what};
  try {
    // The constructor runs only after readController() has returned, so the ids it indexes with
    // are already resolved. Exceptions other than Rejection, such as running out of memory, pass
    // through to the caller.
    return {std::make_shared<const AnimatorController>(readController(*root)), {}};
  } catch (const Rejection& rejection) {
    return {nullptr, message(source, rejection.where, rejection.what)};
  }
}

ControllerLoad loadControllerFile(const std::filesystem::path& path) {
  const std::string source = path.generic_string();
  std::error_code ec;
  std::ifstream in;
  // With the error code, a missing path gives false instead of throwing. Directories are skipped
  // too, as some platforms let a stream open one; in both cases the stream stays closed and the
  // next check reports it.
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open()) return {nullptr, source + ": cannot read file"};
  std::ostringstream text;
  // Copying an empty file sets the fail bit on text, not on in, so it goes on as empty text for
  // the parser to judge.
  text << in.rdbuf();
  if (in.bad()) return {nullptr, source + ": cannot read file"};
  return parseController(text.str(), source);
}

}  // namespace qv
