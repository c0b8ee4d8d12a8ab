#pragma once

#include <array>
#include <cstdint>

namespace qv::eating {

// What follows the swap of an eat action.
enum class Then : uint8_t {
  kNothing,              // a level with no eat action
  kLevelSuccess,         // the level is won at once
  kEatingSequence,       // a second later the prey counts towards targets 0 and 1
  kFinalEatingSequence,  // the same with targets 0, 1 and 2
};

inline constexpr int kNoPrey = -1;

// One level's eat action: the index into Animals/EatAnimals eaten for getcharacter 1, 2 and 3
// (kNoPrey: that choice eats nothing), the index eaten instead while the player is in water
// (kNoPrey: the same as on land), and whether the live prey object is destroyed.
struct EatRow {
  std::array<int8_t, 3> prey;
  int8_t preyInWater;
  bool destroy;
  Then then;
  bool debugLineOnLand;  // level 0 prints "OK : " before it is won on land
};

inline constexpr std::array<EatRow, 10> kEatRows = {{
    {{0, 0, 0}, kNoPrey, false, Then::kLevelSuccess, true},
    {{1, 1, 1}, kNoPrey, false, Then::kLevelSuccess, false},
    {{2, 2, 2}, kNoPrey, false, Then::kLevelSuccess, false},
    {{3, 4, kNoPrey}, kNoPrey, true, Then::kEatingSequence, false},
    {{5, 6, kNoPrey}, kNoPrey, true, Then::kEatingSequence, false},
    {{7, 7, 7}, 4, false, Then::kLevelSuccess, false},
    {{8, 9, kNoPrey}, kNoPrey, true, Then::kEatingSequence, false},
    {{10, 11, kNoPrey}, kNoPrey, true, Then::kEatingSequence, false},
    {{12, 13, kNoPrey}, kNoPrey, true, Then::kEatingSequence, false},
    {{14, 15, 16}, kNoPrey, true, Then::kFinalEatingSequence, false},
}};

// The row of a level, or nullptr for a level outside the table.
constexpr const EatRow* eatRow(int32_t level) {
  return level >= 0 && level < static_cast<int32_t>(kEatRows.size()) ? &kEatRows[level] : nullptr;
}

// The prey a row eats for `getcharacter`, or kNoPrey when that choice eats nothing.
constexpr int preyOf(const EatRow& row, int32_t getcharacter, bool inWater) {
  if (getcharacter < 1 || getcharacter > 3) return kNoPrey;
  const int onLand = row.prey[getcharacter - 1];
  return inWater && onLand != kNoPrey && row.preyInWater != kNoPrey ? row.preyInWater : onLand;
}

// How many target flags (eat, eat1, eat2) an eating sequence counts: getcharacter 1..n each
// completes one of them, and the level is won when all n are done.
constexpr int targetsOf(Then then) {
  return then == Then::kFinalEatingSequence ? 3 : then == Then::kEatingSequence ? 2 : 0;
}

}  // namespace qv::eating
