#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "player/player_button.h"
#include "player/player_collision.h"

namespace qv::strikes {

// Which creature a strike drains, by contact tag and level. A row names the registry slot whose
// life bar takes the strike (an animal or a civilian slot, never both), the step taken per strike,
// the victim's index into `Animals` (animal rows) or `Characters` (civilian rows), the calm flag an
// animal drops when it dies, and the target its death completes.

inline constexpr int kLevels = 10;
inline constexpr int kTags = 6;  // "Enemy" .. "Enemy5"
inline constexpr int kTargets = 6;

struct Row {
  int8_t tag;  // 0 is "Enemy", 5 "Enemy5"
  int8_t level;
  Ref<GrazingAnimal> PlayerCollision::*animal;
  Ref<Civilian> PlayerCollision::*civilian;
  float step;
  int8_t victim;
  std::string_view calmFlag;  // animals only
  int8_t target;              // also the fright flag the kill lowers
  bool remainsFlagged;        // the kill raises `hithuman` for a second
};

namespace detail {
using P = PlayerCollision;
constexpr Row animal(int tag, int level, Ref<GrazingAnimal> P::*slot, float step, int victim,
                     std::string_view calm, int target) {
  return {static_cast<int8_t>(tag),
          static_cast<int8_t>(level),
          slot,
          nullptr,
          step,
          static_cast<int8_t>(victim),
          calm,
          static_cast<int8_t>(target),
          false};
}
constexpr Row civilian(int tag, int level, Ref<Civilian> P::*slot, float step, int victim,
                       int target, bool remainsFlagged = false) {
  return {static_cast<int8_t>(tag),
          static_cast<int8_t>(level),
          nullptr,
          slot,
          step,
          static_cast<int8_t>(victim),
          {},
          static_cast<int8_t>(target),
          remainsFlagged};
}
constexpr bool kRemains = true;
}  // namespace detail

inline constexpr auto kRows = [] {
  using namespace detail;
  return std::array<Row, 28>{{
      animal(0, 0, &P::Goat, 1.0f, 0, "isAngry", 0),
      civilian(0, 1, &P::Male, 1.0f, 0, 0),
      animal(0, 2, &P::Pig, 0.5f, 1, "isEating", 0),
      civilian(0, 3, &P::Male, 0.5f, 2, 0, kRemains),
      civilian(0, 4, &P::Male, 0.5f, 4, 0, kRemains),
      animal(0, 5, &P::Goat, 0.5f, 5, "isAngry", 0),
      civilian(0, 6, &P::Male, 0.5f, 6, 0),
      animal(0, 7, &P::Goat, 0.5f, 8, "isAngry", 0),
      civilian(0, 8, &P::Male, 0.5f, 7, 0, kRemains),
      civilian(0, 9, &P::Male, 0.5f, 11, 0, kRemains),
      civilian(1, 1, &P::Female, 1.0f, 1, 1),
      animal(1, 2, &P::Pig1, 0.5f, 2, "isEating", 1),
      civilian(1, 3, &P::Female, 0.5f, 3, 1, kRemains),
      animal(1, 4, &P::Cow, 0.25f, 3, "isIdle1", 1),
      animal(1, 5, &P::Goat1, 0.5f, 6, "isAngry", 1),
      animal(1, 6, &P::Pig1, 0.5f, 7, "isEating", 1),
      animal(1, 7, &P::Cow, 0.25f, 9, "isIdle1", 1),
      civilian(1, 8, &P::Female, 0.5f, 8, 1, kRemains),
      animal(1, 9, &P::Pig1, 0.5f, 11, "isEating", 1),
      animal(2, 4, &P::Sheep, 0.5f, 4, "isIdle1", 2),
      animal(2, 7, &P::Sheep, 0.5f, 10, "isIdle1", 2),
      civilian(2, 8, &P::Male1, 0.5f, 9, 2, kRemains),
      animal(2, 9, &P::Sheep, 0.5f, 12, "isIdle1", 2),
      civilian(3, 4, &P::Female1, 0.5f, 5, 3, kRemains),
      civilian(3, 8, &P::Female1, 0.5f, 10, 3, kRemains),
      civilian(3, 9, &P::Female1, 0.5f, 12, 3, kRemains),
      civilian(4, 9, &P::Male2, 0.5f, 13, 4, kRemains),
      animal(5, 9, &P::Cow1, 0.25f, 13, "isIdle1", 5),
  }};
}();

// kRows by tag and level; -1 where a strike drains nothing.
inline constexpr auto kRowIndex = [] {
  std::array<std::array<int8_t, kLevels>, kTags> index{};
  for (auto& byLevel : index) byLevel.fill(-1);
  for (size_t i = 0; i < kRows.size(); ++i)
    index[kRows[i].tag][kRows[i].level] = static_cast<int8_t>(i);
  return index;
}();

inline constexpr const Row* row(int tag, int level) {
  if (tag < 0 || tag >= kTags || level < 0 || level >= kLevels) return nullptr;
  const int8_t i = kRowIndex[tag][level];
  return i < 0 ? nullptr : &kRows[i];
}

// Level 0's single target completes the level at the kill itself.
inline constexpr int kInstantLevel = 0;

namespace detail {
constexpr uint16_t levels(std::initializer_list<int> list) {
  uint16_t bits = 0;
  for (int l : list) bits = static_cast<uint16_t>(bits | (1u << l));
  return bits;
}
}  // namespace detail

// The levels (bit l for level l) on which target n's sequence completes target n one second
// after the kill.
inline constexpr std::array<uint16_t, kTargets> kTargetLevels = {
    detail::levels({1, 2, 3, 4, 5, 6, 7, 8, 9}),
    detail::levels({1, 2, 3, 4, 5, 6, 7, 8, 9}),
    detail::levels({4, 7, 8, 9}),
    detail::levels({4, 8, 9}),
    detail::levels({9}),
    detail::levels({9}),
};

// Targets 0..n-1 must all be done for the level to complete; level 0 completes at its kill.
inline constexpr std::array<int8_t, kLevels> kTargetsToComplete = {0, 2, 2, 2, 4, 2, 2, 3, 4, 6};

}  // namespace qv::strikes
