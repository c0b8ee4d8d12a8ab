#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

// The keys the game reads: the phone's back key (Escape on a desktop), T for a screenshot and the
// "Jump" button (Space).
enum class Key : std::uint8_t { Back, T, Jump };
inline constexpr std::size_t kKeyCount = 3;

struct KeyName {
  std::string_view name;
  Key key;
};

// The console's names, written exactly so.
inline constexpr std::array<KeyName, kKeyCount> kKeyNames = {{
    {"back", Key::Back},
    {"T", Key::T},
    {"Jump", Key::Jump},
}};

std::optional<Key> keyFromName(std::string_view name);
std::string_view keyName(Key key);

}  // namespace qv
