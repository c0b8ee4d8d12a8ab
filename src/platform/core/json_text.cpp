/*
 * Turns the text of a content file into a JSON document and gives content readers checked access
 * to its values. readContentFile yields the bytes, parseJsonText builds the document while a
 * tracker follows the parser's position, and the expect and read helpers then check one value at a
 * time. Parsing reports a fault through an empty result and JsonProblem, whereas the helpers throw
 * JsonProblem by way of refuseAt, so their callers need a catch such as the one in
 * readJsonContent.
 */
#include "platform/core/json_text.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/outside_text.h"

namespace qv {
namespace {

using nlohmann::json;

// Thrown out of the parser callback to abandon the parse and caught in parseJsonText. It derives
// from nothing, so the json::exception handler there cannot take it.
struct TooDeep {};

// Follows the parser through the document so that a refusal can name the member it stopped at.
class PointerTracker {
 public:
  // The parser reports an opening container with the number of containers already around it, 0 for
  // the root, so kMaxJsonDepth nested levels pass and the next one throws.
  bool operator()(int depth, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        if (depth >= kMaxJsonDepth) throw TooDeep{};
        // Counted in the parent before the push, since afterwards levels_.back() is the new
        // container itself.
        enterElement();
        levels_.push_back({event == json::parse_event_t::array_start, -1, {}});
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        levels_.pop_back();
        break;
      case json::parse_event_t::key:
        levels_.back().key = parsed.get<std::string>();
        break;
      case json::parse_event_t::value:
        enterElement();
        break;
    }
    // True keeps the value in the document; false would discard it.
    return true;
  }

  // The place of the value being read: the member whose key came last, or the array element
  // after the last one read.
  std::string pointer() const {
    // In {"a":[[7],[8,1e400]]} the last number fails before its value event: the outer array
    // stands at index 1 and the inner one at 0, its last finished element, so the result is
    // "/a/1/1".
    std::string out;
    for (size_t i = 0; i < levels_.size(); ++i) {
      const Level& level = levels_[i];
      // An enclosing array is inside its current element; the innermost one is past its last.
      const long element = level.index + (i + 1 == levels_.size() ? 1 : 0);
      out += "/";
      out += level.array ? std::to_string(element) : jsonPointerToken(level.key);
    }
    return out.empty() ? "/" : out;
  }

 private:
  // One open container, outermost first in levels_. Objects use only the key, arrays only the
  // index, where -1 means that no element has begun.
  struct Level {
    bool array;
    long index;
    std::string key;
  };

  void enterElement() {
    if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
  }

  std::vector<Level> levels_;
};

// nlohmann prefixes its messages with an exception id; keep the part a designer can act on:
// "at line 1, column 13: syntax error while parsing value - unexpected '}'; ...".
std::string describeParseError(const json::parse_error& error) {
  // Text without the prefix is kept whole.
  std::string_view text = error.what();
  constexpr std::string_view kPrefix = "parse error ";
  if (auto at = text.find(kPrefix); at != std::string_view::npos) {
    text.remove_prefix(at + kPrefix.size());
  }
  return "malformed JSON " + std::string(text);
}

// The parser takes a NUL for the end of the text, which would accept "{}\0garbage" and cut a
// member name short; JSON has no place for a raw NUL, inside a string or out.
std::optional<JsonProblem> nulByte(std::string_view text) {
  const size_t at = text.find('\0');
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view before = text.substr(0, at);
  const size_t lineStart = before.rfind('\n');
  const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  const size_t column = at - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
  return JsonProblem{"/", "malformed JSON at line " + std::to_string(line) + ", column " +
                              std::to_string(column) + ": a NUL byte"};
}

}  // namespace

std::optional<json> parseJsonText(std::string_view text, JsonProblem& problem) {
  if (auto nul = nulByte(text)) {
    problem = std::move(*nul);
    return std::nullopt;
  }
  PointerTracker tracker;
  try {
    // The parser keeps its own copy of the callback, so the lambda holds the tracker by reference;
    // the handlers below can then read how far it got.
    return json::parse(text, [&tracker](int depth, json::parse_event_t event, json& parsed) {
      return tracker(depth, event, parsed);
    });
  } catch (const json::parse_error& e) {
    // The message already carries line and column, so the pointer names the whole document.
    problem = {"/", describeParseError(e)};
  } catch (const json::out_of_range&) {
    problem = {tracker.pointer(), "number out of range"};
  } catch (const TooDeep&) {
    problem = {tracker.pointer(),
               "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
  } catch (const json::exception& e) {
    // json::exception is the base of the two nlohmann types above, so its handler has to follow
    // theirs.
    problem = {tracker.pointer(), e.what()};
  }
  return std::nullopt;
}

std::optional<float> finiteFloat(const json& number) {
  const double wide = number.get<double>();
  // Checked while still a double, because converting an out-of-range double to float is undefined.
  // The negated comparison turns away NaN as well.
  if (!(std::fabs(wide) <= std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(wide);
}

std::string jsonPointerToken(std::string_view key) {
  // Member names come from the file: escaped and cut like any outside text a message repeats.
  std::string out;
  // One pass over the original characters keeps the escapes apart: "a~/b" becomes "a~0~1b", and a
  // '~' just written is not escaped again.
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return echoText(out);
}

std::optional<std::string> readContentFile(const std::filesystem::path& file,
                                           std::string_view label, std::string& error) {
  const std::string where = std::string(label) + ": /: ";
  // The error_code overloads report a file system fault as false instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = where + (std::filesystem::exists(file, ec) ? "not a regular file" : "no such file");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in || in.bad()) {
    error = where + "cannot be read";
    return std::nullopt;
  }
  // An empty file comes back as an empty string, which parseJsonText then refuses as malformed.
  return text.str();
}

// The root pointer must be "" here: a member "a" then becomes "/a", while "/" would give "//a".
std::string jsonChild(const std::string& pointer, std::string_view key) {
  return pointer + "/" + jsonPointerToken(key);
}

std::string jsonChild(const std::string& pointer, std::size_t index) {
  return pointer + "/" + std::to_string(index);
}

void expectObject(const json& value, const std::string& pointer) {
  if (!value.is_object()) refuseAt(pointer, "expected an object");
}

void expectArray(const json& value, const std::string& pointer) {
  if (!value.is_array()) refuseAt(pointer, "expected an array");
}

// The reference points into `object`, so it lasts only as long as that member does.
const json& requiredKey(const json& object, const std::string& pointer, std::string_view key) {
  const json* member = optionalKey(object, key);
  if (!member) refuseMissing(pointer, key);
  return *member;
}

// A member that is present but null is still returned, so it does not count as left out.
const json* optionalKey(const json& object, std::string_view key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

void knownKeys(const json& object, const std::string& pointer,
               std::initializer_list<std::string_view> known) {
  // Stops at the first unknown member, so one message names one key.
  for (const auto& [key, value] : object.items()) {
    if (std::find(known.begin(), known.end(), key) == known.end()) {
      refuseUnknownKey(jsonChild(pointer, key));
    }
  }
}

const std::string& readString(const json& value, const std::string& pointer) {
  if (!value.is_string()) refuseAt(pointer, "expected a string");
  return value.get_ref<const std::string&>();
}

bool readBool(const json& value, const std::string& pointer) {
  if (!value.is_boolean()) refuseAt(pointer, "expected true or false");
  return value.get<bool>();
}

// The fallback covers an absent member only; a present one of another type is refused at its own
// pointer.
bool readBool(const json& object, const std::string& pointer, std::string_view key, bool fallback) {
  const json* member = optionalKey(object, key);
  return member ? readBool(*member, jsonChild(pointer, key)) : fallback;
}

float readNumber(const json& value, const std::string& pointer) {
  if (!value.is_number()) refuseAt(pointer, "expected a number");
  const std::optional<float> number = finiteFloat(value);
  if (!number) refuseAt(pointer, "number beyond the 32-bit float range");
  return *number;
}

float readNumber(const json& value, const std::string& pointer, float min, float max) {
  const float number = readNumber(value, pointer);
  if (number < min || number > max) {
    // A stream prints bounds briefly, "from 0 to 0.5", where std::to_string would write
    // "0.500000".
    std::ostringstream range;
    range << "expected a number from " << min << " to " << max;
    refuseAt(pointer, range.str());
  }
  return number;
}

glm::vec3 readVec3(const json& value, const std::string& pointer) {
  // The lower bound is -max because numeric_limits<float>::min() is the smallest positive normal
  // value.
  constexpr float kMax = std::numeric_limits<float>::max();
  return readVec3(value, pointer, -kMax, kMax);
}

glm::vec3 readVec3(const json& value, const std::string& pointer, float min, float max) {
  // An object of three members also has size 3, hence the array test.
  if (!value.is_array() || value.size() != 3) refuseAt(pointer, "expected an array of 3 numbers");
  glm::vec3 v;
  for (std::size_t k = 0; k < 3; ++k) {
    v[static_cast<int>(k)] = readNumber(value[k], jsonChild(pointer, k), min, max);
  }
  return v;
}

// Points at the enclosing object, since an absent member has no place of its own.
void refuseMissing(const std::string& pointer, std::string_view key) {
  refuseAt(pointer, "missing \"" + std::string(key) + "\"");
}

void refuseUnknownKey(const std::string& memberPointer) {
  refuseAt(memberPointer, "unknown key");
}

// `known` arrives as one joined list, such as "A, B, C" from readNamed.
void refuseName(const std::string& pointer, std::string_view what, std::string_view name,
                std::string_view known) {
  refuseAt(pointer, "unknown " + std::string(what) + " \"" + std::string(name) + "\" (one of " +
                        std::string(known) + ")");
}

}  // namespace qv
