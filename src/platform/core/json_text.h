#pragma once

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

// A JSON number as a 32-bit float, or nothing when it lies beyond the float range (1e39 would
// read as infinity).
std::optional<float> finiteFloat(const nlohmann::json& number);

// Escapes a member name for a JSON pointer in a message ("a/b" becomes "a~1b"), with its
// control characters escaped and a long one cut, as echoText does.
std::string jsonPointerToken(std::string_view key);

}  // namespace qv
