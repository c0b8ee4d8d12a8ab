#include "platform/core/json_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/outside_text.h"

namespace qv {
namespace {

using nlohmann::json;

struct TooDeep {};

// Follows the parser through the document so that a refusal can name the member it stopped at.
class PointerTracker {
 public:
  bool operator()(int depth, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        if (depth >= kMaxJsonDepth) throw TooDeep{};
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
    return true;
  }

  // The place of the value being read: the member whose key came last, or the array element
  // after the last one read.
  std::string pointer() const {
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
    return json::parse(text, [&tracker](int depth, json::parse_event_t event, json& parsed) {
      return tracker(depth, event, parsed);
    });
  } catch (const json::parse_error& e) {
    problem = {"/", describeParseError(e)};
  } catch (const json::out_of_range&) {
    problem = {tracker.pointer(), "number out of range"};
  } catch (const TooDeep&) {
    problem = {tracker.pointer(),
               "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
  } catch (const json::exception& e) {
    problem = {tracker.pointer(), e.what()};
  }
  return std::nullopt;
}

std::optional<float> finiteFloat(const json& number) {
  const double wide = number.get<double>();
  if (!(std::fabs(wide) <= std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(wide);
}

std::string jsonPointerToken(std::string_view key) {
  // Member names come from the file: escaped and cut like any outside text a message repeats.
  std::string out;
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

}  // namespace qv
