#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace qv {

class Component;

// Bad content in a field: `where` is a JSON pointer below the field (empty for the field itself).
struct FieldError {
  std::string where;
  std::string what;
};

// Resolves object paths from the scene root while a scene is loaded or a console line is run.
class ObjectResolver {
 public:
  virtual ~ObjectResolver() = default;
  virtual SceneObject* findObject(std::string_view path) const = 0;
};

using Color = glm::vec4;

// How one kind of field value is read from a scene file, printed for the console and parsed
// from a console line. Specialised below for every type a field table may hold.
template <class T>
struct FieldCodec;

#define QV_DECLARE_CODEC(T)                                                            \
  template <>                                                                          \
  struct FieldCodec<T> {                                                               \
    static void load(T& out, const nlohmann::json& in, const ObjectResolver& objects); \
    static std::string format(const T& value);                                         \
    static bool parse(T& out, std::string_view text, const ObjectResolver& objects);   \
  };

QV_DECLARE_CODEC(int32_t)
QV_DECLARE_CODEC(float)
QV_DECLARE_CODEC(bool)
QV_DECLARE_CODEC(std::string)
QV_DECLARE_CODEC(glm::vec2)
QV_DECLARE_CODEC(glm::vec3)
QV_DECLARE_CODEC(glm::vec4)
QV_DECLARE_CODEC(Ref<SceneObject>)
#undef QV_DECLARE_CODEC

// Component references name the object that carries the component.
namespace detail {
SceneObject* loadObjectPath(const nlohmann::json& in, const ObjectResolver& objects, bool& isNull);
bool parseObjectPath(std::string_view text, const ObjectResolver& objects, SceneObject*& out);
std::string formatObject(const SceneObject* object);
[[noreturn]] void throwFieldError(std::string what);
}  // namespace detail

template <class T>
requires std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
  static void load(Ref<T>& out, const nlohmann::json& in, const ObjectResolver& objects) {
    bool isNull = false;
    SceneObject* o = detail::loadObjectPath(in, objects, isNull);
    if (isNull) {
      out = Ref<T>();
      return;
    }
    T* c = o->getComponent<T>();
    if (!c)
      detail::throwFieldError("object \"" + o->path() + "\" has no component of this field's type");
    out = Ref<T>(c);
  }
  static std::string format(const Ref<T>& value) {
    T* c = value.get();
    return detail::formatObject(c ? &c->object() : nullptr);
  }
  static bool parse(Ref<T>& out, std::string_view text, const ObjectResolver& objects) {
    SceneObject* o = nullptr;
    if (!detail::parseObjectPath(text, objects, o)) return false;
    if (!o) {
      out = Ref<T>();
      return true;
    }
    T* c = o->getComponent<T>();
    if (!c) return false;
    out = Ref<T>(c);
    return true;
  }
};

}  // namespace qv
