/*
 * Reads and writes 2-vectors for scene files and console text, refusing anything but two finite
 * numbers.
 */
#include "platform/ui/vec2_codec.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace qv {
namespace {

bool parseFloat(std::string_view text, float& out) {
  float v = 0.0f;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole token has to be consumed, so "1.5px" fails, and so do "inf" and "nan", which
  // from_chars accepts.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Without a precision, to_chars writes the shortest text that reads back as the same float, which
// fits easily in 32 characters.
std::string formatFloat(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

bool isSeparator(char c) {
  return c == ' ' || c == ',' || c == '(' || c == ')' || c == '[' || c == ']';
}

}  // namespace

void FieldCodec<glm::vec2>::load(glm::vec2& out, const nlohmann::json& in, const ObjectResolver&) {
  if (!in.is_array() || in.size() != 2) detail::throwFieldError("expected an array of 2 numbers");
  for (int i = 0; i < 2; ++i) {
    if (!in[i].is_number()) throw FieldError{"/" + std::to_string(i), "expected a number"};
    const float v = in[i].get<float>();
    // A JSON number beyond float range, such as 1e39, becomes infinite in the conversion and is
    // caught here.
    if (!std::isfinite(v)) throw FieldError{"/" + std::to_string(i), "expected a finite number"};
    out[i] = v;
  }
}

std::string FieldCodec<glm::vec2>::format(const glm::vec2& v) {
  return "(" + formatFloat(v.x) + ", " + formatFloat(v.y) + ")";
}

bool FieldCodec<glm::vec2>::parse(glm::vec2& out, std::string_view text, const ObjectResolver&) {
  // Filled first and copied at the end, so a failed parse leaves out unchanged. "(1.5, -2)" yields
  // the tokens "1.5" and "-2"; "1 2 3" fails because text remains.
  glm::vec2 v{0.0f};
  size_t pos = 0;
  for (int i = 0; i < 2; ++i) {
    while (pos < text.size() && isSeparator(text[pos])) ++pos;
    size_t end = pos;
    while (end < text.size() && !isSeparator(text[end])) ++end;
    if (pos == end || !parseFloat(text.substr(pos, end - pos), v[i])) return false;
    pos = end;
  }
  while (pos < text.size() && isSeparator(text[pos])) ++pos;
  if (pos != text.size()) return false;
  out = v;
  return true;
}

}  // namespace qv
