#pragma once

#include <cstddef>
#include <filesystem>
#include <glm/vec3.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qv {

// Where and why a JSON document was refused: `pointer` is a JSON pointer ("/objects/3/scale/1",
// "/" for the whole text) and `what` says what is wrong there.
struct JsonProblem {
  std::string pointer;
  std::string what;
};

// Stops a content reader at `pointer` ("" for the whole document); readers catch JsonProblem at
// their top and report "file: pointer: what".
[[noreturn]] inline void refuseAt(const std::string& pointer, std::string what) {
  throw JsonProblem{pointer.empty() ? "/" : pointer, std::move(what)};
}

// Content files nest a few levels deep; anything far deeper is refused before it is built.
inline constexpr int kMaxJsonDepth = 1000;

// Parses a content file. Malformed text, numbers beyond the range of a double ("1e400") and
// nesting deeper than kMaxJsonDepth are refused with the place they were met; nothing throws.
std::optional<nlohmann::json> parseJsonText(std::string_view text, JsonProblem& problem);

// The text of a content file, or nothing with `error` as "LABEL: /: why" (no such file, not a
// regular file, cannot be read). Only a regular file is opened, so a FIFO or a device of that
// name cannot block start-up.
std::optional<std::string> readContentFile(const std::filesystem::path& file,
                                           std::string_view label, std::string& error);

// Parses `text` and hands the document to `read`, which refuses through refuseAt. Either fault
// comes back as false with `error` as "LABEL: POINTER: WHAT".
template <typename Read>
bool readJsonContent(std::string_view text, std::string_view label, std::string& error,
                     Read&& read) {
  JsonProblem problem;
  try {
    if (const std::optional<nlohmann::json> root = parseJsonText(text, problem)) {
      read(*root);
      return true;
    }
  } catch (const JsonProblem& refused) {
    problem = refused;
  }
  error = std::string(label) + ": " + problem.pointer + ": " + problem.what;
  return false;
}

// A JSON number as a 32-bit float, or nothing when it lies beyond the float range (1e39 would
// read as infinity).
std::optional<float> finiteFloat(const nlohmann::json& number);

// Escapes a member name for a JSON pointer in a message ("a/b" becomes "a~1b"), with its
// control characters escaped and a long one cut, as echoText does.
std::string jsonPointerToken(std::string_view key);

// The pointers of a member and of an element below `pointer`.
std::string jsonChild(const std::string& pointer, std::string_view key);
std::string jsonChild(const std::string& pointer, std::size_t index);

// What every content reader (scenes, models, animators, settings) asks of a value, each refusing
// through refuseAt at the value's own place with the one wording its fault has everywhere:
//
//   missing "KEY"                     a required member is absent (at the object)
//   unknown key                       a member the reader does not know (at the member)
//   expected an object · an array · a string · true or false · a number
//   number beyond the 32-bit float range
//   expected a number from MIN to MAX
//   expected an array of 3 numbers
//   unknown WHAT "NAME" (one of A, B, C)
void expectObject(const nlohmann::json& value, const std::string& pointer);
void expectArray(const nlohmann::json& value, const std::string& pointer);
const nlohmann::json& requiredKey(const nlohmann::json& object, const std::string& pointer,
                                  std::string_view key);
// The member, or nullptr when the object leaves it out (the reader keeps its default).
const nlohmann::json* optionalKey(const nlohmann::json& object, std::string_view key);
void knownKeys(const nlohmann::json& object, const std::string& pointer,
               std::initializer_list<std::string_view> known);
const std::string& readString(const nlohmann::json& value, const std::string& pointer);
bool readBool(const nlohmann::json& value, const std::string& pointer);
// A boolean member, or `fallback` when it is left out.
bool readBool(const nlohmann::json& object, const std::string& pointer, std::string_view key,
              bool fallback);
// Any number a float holds.
float readNumber(const nlohmann::json& value, const std::string& pointer);
float readNumber(const nlohmann::json& value, const std::string& pointer, float min, float max);
glm::vec3 readVec3(const nlohmann::json& value, const std::string& pointer);
glm::vec3 readVec3(const nlohmann::json& value, const std::string& pointer, float min, float max);

// Reads each element of `list` as an object with only `known` keys: read(element, pointer).
template <typename Read>
void forEachObject(const nlohmann::json& list, const std::string& pointer,
                   std::initializer_list<std::string_view> known, Read&& read) {
  expectArray(list, pointer);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = jsonChild(pointer, i);
    expectObject(list[i], at);
    knownKeys(list[i], at, known);
    read(list[i], at);
  }
}

[[noreturn]] void refuseMissing(const std::string& pointer, std::string_view key);
[[noreturn]] void refuseUnknownKey(const std::string& memberPointer);
[[noreturn]] void refuseName(const std::string& pointer, std::string_view what,
                             std::string_view name, std::string_view known);

// The row of `rows` whose `name` the value is; `what` names the family in the message ("rig").
template <typename Row, std::size_t N>
const Row& readNamed(const Row (&rows)[N], const nlohmann::json& value, const std::string& pointer,
                     std::string_view what) {
  const std::string& name = readString(value, pointer);
  for (const Row& row : rows) {
    if (row.name == name) return row;
  }
  std::string known;
  for (const Row& row : rows) known += (known.empty() ? "" : ", ") + std::string(row.name);
  refuseName(pointer, what, name, known);
}

}  // namespace qv
