/*
 * Looks keys and names up in one shared table by exact, case-sensitive match; the first matching
 * entry wins.
 */
#include "platform/input/keys.h"

namespace qv {

std::optional<Key> keyFromName(std::string_view name) {
  for (const KeyName& entry : kKeyNames) {
    if (entry.name == name) return entry.key;
  }
  return std::nullopt;
}

std::string_view keyName(Key key) {
  for (const KeyName& entry : kKeyNames) {
    if (entry.key == key) return entry.name;
  }
  return "?";
}

}  // namespace qv
