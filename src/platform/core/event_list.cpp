/*
 * Turns a scene file's handler bindings into direct references and calls them later. Loading
 * resolves each binding in steps, from object path to component to handler, so the target objects
 * and their components must exist before the list is loaded. Any step that fails throws a
 * FieldError whose pointer starts with the binding's index. Invoking then needs no name lookup,
 * and each handler runs under its own guard.
 */
#include "platform/core/event_list.h"

#include <nlohmann/json.hpp>

#include "platform/core/callback_guard.h"
#include "platform/core/component.h"
#include "platform/core/component_type.h"

namespace qv {
namespace {

// A binding's "component" or "handler": a name, or empty when the key is left out.
std::string memberText(const nlohmann::json& binding, const char* key, const std::string& at) {
  const auto it = binding.find(key);
  if (it == binding.end()) return {};
  if (!it->is_string()) throw FieldError{at + "/" + key, "expected a string"};
  return it->get<std::string>();
}

}  // namespace

void EventList::invoke() const {
  // Index loop over a copy's size: a handler may load a scene or rebind, never shrink this list.
  for (size_t i = 0; i < bindings_.size(); ++i) {
    const EventBinding& b = bindings_[i];
    if (Component* c = b.target.get()) {
      guardCallback(*c, b.handler->name(), [&] { b.handler->invoke(*c, b.arg); });
    }
  }
}

void FieldCodec<EventList>::load(EventList& out, const nlohmann::json& in,
                                 const ObjectResolver& objects) {
  if (!in.is_array()) detail::throwFieldError("expected an array of handler bindings");
  // The old bindings go before the new ones are checked, and an error keeps those read so far: if
  // the third of four is bad, the list is left with two.
  out.bindings().clear();
  for (size_t i = 0; i < in.size(); ++i) {
    const std::string at = "/" + std::to_string(i);
    const nlohmann::json& b = in[i];
    if (!b.is_object()) throw FieldError{at, "expected {\"target\", \"component\", \"handler\"}"};
    // A misspelled key is refused by name, so "Arg" in the first binding is reported at "/0/Arg"
    // and not silently dropped.
    for (const auto& [key, value] : b.items()) {
      if (key != "target" && key != "component" && key != "handler" && key != "arg") {
        throw FieldError{at + "/" + key, "unknown key"};
      }
    }
    bool isNull = false;
    SceneObject* target = nullptr;
    // A missing "target" takes the JSON null default, so it ends in the same error as an explicit
    // null.
    try {
      target = detail::loadObjectPath(b.value("target", nlohmann::json()), objects, isNull);
    } catch (FieldError& e) {
      e.where = at + "/target";
      throw;
    }
    if (isNull) throw FieldError{at + "/target", "a binding needs a target object"};
    const std::string typeName = memberText(b, "component", at);
    const ComponentType* type = componentRegistry().find(typeName);
    if (!type) throw FieldError{at + "/component", "unknown component type \"" + typeName + "\""};
    Component* component = target->getComponent(*type);
    if (!component) {
      throw FieldError{at + "/component", "\"" + target->path() + "\" has no " + typeName};
    }
    const std::string handlerName = memberText(b, "handler", at);
    const HandlerAccess* handler = type->fields().handler(handlerName);
    if (!handler)
      throw FieldError{at + "/handler", typeName + " has no handler \"" + handlerName + "\""};
    EventBinding binding{Ref<Component>(component), handler, 0};
    const auto arg = b.find("arg");
    // True for both mismatches: an integer handler without "arg" and a plain handler with one. A
    // null "arg" counts as present here and is then refused by the integer codec.
    if (handler->takesInt() != (arg != b.end())) {
      throw FieldError{
          at, typeName + "." + handlerName +
                  (handler->takesInt() ? " needs an integer \"arg\"" : " takes no \"arg\"")};
    }
    if (arg != b.end()) {
      int32_t value = 0;
      try {
        FieldCodec<int32_t>::load(value, *arg, objects);
      } catch (FieldError& e) {
        // The integer codec leaves the pointer empty, so it is filled in here: a bad value in the
        // second binding is reported at "/1/arg".
        e.where = at + "/arg";
        throw;
      }
      binding.arg = value;
    }
    out.bindings().push_back(binding);
  }
}

std::string FieldCodec<EventList>::format(const EventList& value) {
  std::string s;
  for (const EventBinding& b : value.bindings()) {
    if (!s.empty()) s += "; ";
    Component* c = b.target.get();
    s += c ? c->object().path() + ":" + c->type().name() + "." + b.handler->name() : "none";
    // The handler belongs to the component type, not to the target, so it can still be read once
    // the target is gone; such a binding prints as "none 5".
    if (b.handler->takesInt()) s += " " + std::to_string(b.arg);
  }
  return s;
}

bool FieldCodec<EventList>::parse(EventList&, std::string_view, const ObjectResolver&) {
  return false;  // bindings are scene data, not console values
}

}  // namespace qv
