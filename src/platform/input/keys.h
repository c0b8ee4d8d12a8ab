#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

// The keys the game reads: the phone's back key (Escape on a desktop), T for a screenshot and the
// "Jump" button (Space); then the keyboard's way round the buttons (Tab, Shift, Enter, the
// arrows) and its keys for the action controls (J attack, K eat, L walk or swim, C creep,
// P pause); last the mouse's right button, which holds attack while the left one steers.
enum class Key : std::uint8_t {
  Back,
  T,
  Jump,
  Tab,
  Shift,
  Enter,
  Up,
  Down,
  Left,
  Right,
  Attack,
  Eat,
  Walk,
  Creep,
  Pause,
  RightButton
};
inline constexpr std::size_t kKeyCount = 16;
// A replay keeps the first three: the rest reach the controls as the button events it records.
inline constexpr std::size_t kRecordedKeyCount = 3;

struct KeyName {
  std::string_view name;
  Key key;
};

// The console's names, written exactly so.
inline constexpr std::array<KeyName, kKeyCount> kKeyNames = {{
    {"back", Key::Back},
    {"T", Key::T},
    {"Jump", Key::Jump},
    {"tab", Key::Tab},
    {"shift", Key::Shift},
    {"enter", Key::Enter},
    {"up", Key::Up},
    {"down", Key::Down},
    {"left", Key::Left},
    {"right", Key::Right},
    {"J", Key::Attack},
    {"K", Key::Eat},
    {"L", Key::Walk},
    {"C", Key::Creep},
    {"P", Key::Pause},
    {"rightbutton", Key::RightButton},
}};

std::optional<Key> keyFromName(std::string_view name);
std::string_view keyName(Key key);

}  // namespace qv
