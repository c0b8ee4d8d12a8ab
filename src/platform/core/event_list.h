#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/field_codec.h"

namespace qv {

class HandlerAccess;

// Handlers bound to a control in the scene ("on click: GameManager.StartOk", "on click:
// LevelSelection.PlayLevel 5"). In scene files: [{"target": "path", "component": "Type",
// "handler": "Name", "arg": 5}], with "arg" exactly when the handler takes an integer.
struct EventBinding {
  Ref<Component> target;
  const HandlerAccess* handler = nullptr;
  int32_t arg = 0;
};

class EventList {
 public:
  // Calls every binding in order; a binding whose target is gone is skipped.
  void invoke() const;
  const std::vector<EventBinding>& bindings() const { return bindings_; }
  std::vector<EventBinding>& bindings() { return bindings_; }

 private:
  std::vector<EventBinding> bindings_;
};

template <>
struct FieldCodec<EventList> {
  static void load(EventList& out, const nlohmann::json& in, const ObjectResolver& objects);
  static std::string format(const EventList& value);
  static bool parse(EventList& out, std::string_view text, const ObjectResolver& objects);
};

}  // namespace qv
