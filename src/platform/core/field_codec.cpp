/*
 * Converts single field values between three forms: JSON from scene files, console text and the
 * C++ member. The two inputs fail differently: load throws a FieldError that says what was wrong,
 * while parse returns false and leaves the field as it was. Scalars are handled in the codecs
 * themselves, the vector codecs forward to shared templates sized by N, and object references go
 * through the helpers in detail, which the component reference codec in the header also uses.
 * Nothing is kept between calls; objects are looked up through the resolver passed in.
 */
#include "platform/core/field_codec.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/float_text.h"
#include "platform/core/json_text.h"
#include "platform/core/scene_object.h"

namespace qv {
namespace detail {

// Leaves `where` empty because a codec doesn't know its place in an enclosing array.
// MemberField::load puts the element index in front while the error passes through, so a bad
// element 2 is reported at "/2".
[[noreturn]] void throwFieldError(std::string what) {
  throw FieldError{"", std::move(what)};
}

// A return with isNull false is never a null pointer, since a wrong type or an unknown path throws
// first. The component codec relies on this when it calls getComponent on the result without a
// check.
SceneObject* loadObjectPath(const nlohmann::json& in, const ObjectResolver& objects, bool& isNull) {
  isNull = in.is_null();
  if (isNull) return nullptr;
  if (!in.is_string()) throwFieldError("expected an object path (a string) or null");
  const std::string& path = in.get_ref<const std::string&>();
  SceneObject* o = objects.findObject(path);
  if (!o) throwFieldError("no object at path \"" + path + "\"");
  return o;
}

// A null `out` is ambiguous by itself: with true it means the text was "none", with false that the
// path wasn't found. Callers must test the result before using the pointer.
bool parseObjectPath(std::string_view text, const ObjectResolver& objects, SceneObject*& out) {
  if (text == "none") {
    out = nullptr;
    return true;
  }
  out = objects.findObject(text);
  return out != nullptr;
}

// Prints "none" for an empty reference, the same word parseObjectPath accepts, so printed text can
// be typed back.
std::string formatObject(const SceneObject* object) {
  return object ? object->path() : "none";
}

}  // namespace detail

namespace {

using detail::throwFieldError;

constexpr const char* kBeyondFloat = "number beyond the 32-bit float range";

// parseFloat also accepts "inf" and "nan", so the isfinite test is what keeps them out of fields
// set from the console.
bool parseFiniteFloat(std::string_view text, float& out) {
  float v = 0;
  if (!parseFloat(text, v) || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Vectors read as "x y z" or "x,y,z", optionally in brackets or parentheses.
template <int N>
bool parseFloats(std::string_view text, glm::vec<N, float>& out) {
  // Blanking the punctuation in a copy leaves one separator to handle: "(1, 2, 3)" becomes " 1  2
  // 3 ", and the loop skips runs of spaces between numbers.
  std::string s(text);
  for (char& ch : s) {
    if (ch == ',' || ch == '(' || ch == ')' || ch == '[' || ch == ']') ch = ' ';
  }
  glm::vec<N, float> v;
  size_t pos = 0;
  for (int i = 0; i < N; ++i) {
    while (pos < s.size() && s[pos] == ' ') ++pos;
    size_t end = s.find(' ', pos);
    if (end == std::string::npos) end = s.size();
    // pos reaches end only when the text has run out, so "1 2" fails here on the third component
    // of a vec3.
    if (pos >= end || !parseFiniteFloat(std::string_view(s).substr(pos, end - pos), v[i]))
      return false;
    pos = end;
  }
  while (pos < s.size() && s[pos] == ' ') ++pos;
  // Refuses surplus text: for a vec3, "1 2 3 4" stops at position 6 of 7.
  if (pos != s.size()) return false;
  out = v;
  return true;
}

template <int N>
std::string formatFloats(const glm::vec<N, float>& v) {
  std::string s = "(";
  for (int i = 0; i < N; ++i) {
    if (i) s += ", ";
    s += formatFloat(v[i]);
  }
  return s + ")";
}

// Errors inside the array carry the component index, so with MemberField's prefix a bad y in
// element 2 of a vec3 array is reported at "/2/1". Components are stored as they pass, so a throw
// at index 2 leaves the first two already replaced.
template <int N>
void loadFloats(glm::vec<N, float>& out, const nlohmann::json& in) {
  if (!in.is_array() || in.size() != N) {
    throwFieldError("expected an array of " + std::to_string(N) + " numbers");
  }
  for (int i = 0; i < N; ++i) {
    if (!in[i].is_number()) throw FieldError{"/" + std::to_string(i), "expected a number"};
    const std::optional<float> number = finiteFloat(in[i]);
    if (!number) throw FieldError{"/" + std::to_string(i), kBeyondFloat};
    out[i] = *number;
  }
}

}  // namespace

void FieldCodec<int32_t>::load(int32_t& out, const nlohmann::json& in, const ObjectResolver&) {
  // A number written as 5.0 is refused too, because the JSON library stores it as floating point.
  if (!in.is_number_integer()) throwFieldError("expected an integer");
  const auto v = in.get<int64_t>();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    throwFieldError("integer out of the 32-bit range");
  }
  out = static_cast<int32_t>(v);
}
std::string FieldCodec<int32_t>::format(const int32_t& v) {
  return std::to_string(v);
}
bool FieldCodec<int32_t>::parse(int32_t& out, std::string_view text, const ObjectResolver&) {
  int32_t v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it can't use and still reports success, so the end
  // pointer must be compared as well: "12abc" would otherwise read as 12. Overflow shows up in ec.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  out = v;
  return true;
}

void FieldCodec<float>::load(float& out, const nlohmann::json& in, const ObjectResolver&) {
  // Integers pass as well, so a scene file may write 5 for 5.0.
  if (!in.is_number()) throwFieldError("expected a number");
  const std::optional<float> number = finiteFloat(in);
  if (!number) throwFieldError(kBeyondFloat);
  out = *number;
}
std::string FieldCodec<float>::format(const float& v) {
  return formatFloat(v);
}
bool FieldCodec<float>::parse(float& out, std::string_view text, const ObjectResolver&) {
  return parseFiniteFloat(text, out);
}

void FieldCodec<bool>::load(bool& out, const nlohmann::json& in, const ObjectResolver&) {
  if (!in.is_boolean()) throwFieldError("expected true or false");
  out = in.get<bool>();
}
std::string FieldCodec<bool>::format(const bool& v) {
  return v ? "true" : "false";
}
bool FieldCodec<bool>::parse(bool& out, std::string_view text, const ObjectResolver&) {
  if (text == "true") {
    out = true;
  } else if (text == "false") {
    out = false;
  } else {
    return false;
  }
  return true;
}

void FieldCodec<std::string>::load(std::string& out, const nlohmann::json& in,
                                   const ObjectResolver&) {
  if (!in.is_string()) throwFieldError("expected a string");
  out = in.get<std::string>();
}
std::string FieldCodec<std::string>::format(const std::string& v) {
  // Dumping as JSON adds quotes and escapes, so a string with a line break stays on one console
  // line and parse can read it back through its quoted branch.
  return nlohmann::json(v).dump();
}
bool FieldCodec<std::string>::parse(std::string& out, std::string_view text,
                                    const ObjectResolver&) {
  // Console values may be given bare or as a JSON string literal.
  if (!text.empty() && text.front() == '"') {
    // With exceptions turned off, malformed text gives a discarded value, which is not a string,
    // so an unclosed quote ends in false instead of a throw.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_string()) return false;
    out = j.get<std::string>();
  } else {
    out = std::string(text);
  }
  return true;
}

void FieldCodec<glm::vec2>::load(glm::vec2& out, const nlohmann::json& in, const ObjectResolver&) {
  loadFloats<2>(out, in);
}
std::string FieldCodec<glm::vec2>::format(const glm::vec2& v) {
  return formatFloats<2>(v);
}
bool FieldCodec<glm::vec2>::parse(glm::vec2& out, std::string_view text, const ObjectResolver&) {
  return parseFloats<2>(text, out);
}

void FieldCodec<glm::vec3>::load(glm::vec3& out, const nlohmann::json& in, const ObjectResolver&) {
  loadFloats<3>(out, in);
}
std::string FieldCodec<glm::vec3>::format(const glm::vec3& v) {
  return formatFloats<3>(v);
}
bool FieldCodec<glm::vec3>::parse(glm::vec3& out, std::string_view text, const ObjectResolver&) {
  return parseFloats<3>(text, out);
}

// Color is an alias of glm::vec4, so colour fields use this codec and need all four components.
void FieldCodec<glm::vec4>::load(glm::vec4& out, const nlohmann::json& in, const ObjectResolver&) {
  loadFloats<4>(out, in);
}
std::string FieldCodec<glm::vec4>::format(const glm::vec4& v) {
  return formatFloats<4>(v);
}
bool FieldCodec<glm::vec4>::parse(glm::vec4& out, std::string_view text, const ObjectResolver&) {
  return parseFloats<4>(text, out);
}

void FieldCodec<Ref<SceneObject>>::load(Ref<SceneObject>& out, const nlohmann::json& in,
                                        const ObjectResolver& objects) {
  bool isNull = false;
  // isNull goes unread here: a JSON null arrives as nullptr and goes straight into the Ref, and an
  // unknown path has already thrown.
  out = Ref<SceneObject>(detail::loadObjectPath(in, objects, isNull));
}
std::string FieldCodec<Ref<SceneObject>>::format(const Ref<SceneObject>& v) {
  return detail::formatObject(v.get());
}
bool FieldCodec<Ref<SceneObject>>::parse(Ref<SceneObject>& out, std::string_view text,
                                         const ObjectResolver& objects) {
  SceneObject* o = nullptr;
  // The local pointer shields the field, because parseObjectPath overwrites its output even when
  // the lookup fails.
  if (!detail::parseObjectPath(text, objects, o)) return false;
  out = Ref<SceneObject>(o);
  return true;
}

}  // namespace qv
