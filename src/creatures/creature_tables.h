#pragma once

#include <array>
#include <string_view>

namespace qv::prey {

// What differs between the thirteen grazing-animal classes and between the six civilian classes;
// each class registers with its row, and the one behaviour of each family reads it.

struct FlagValue {
  std::string_view flag;
  bool value;
};

// Up to two animation flags, set in order; count 0 sets nothing.
struct FlagPair {
  std::array<FlagValue, 2> flags{};
  int count = 0;
};

constexpr FlagPair flagPair(FlagValue first, FlagValue second) {
  return {{first, second}, 2};
}
inline constexpr FlagPair kNoFlags{};

// Fright flags are indices into PlayerState::isRunFast: 0 is "isRunFast", 5 "isRunFast5".
struct GrazingRow {
  std::string_view className;
  std::string_view lifeBar;  // the life bar's field name
  int frightFlag;
  FlagPair atStart;
  FlagPair inWater;  // set on entering water, inverted on leaving; none: water is ignored
};

inline constexpr FlagPair kGrazing = flagPair({"isIdle", false}, {"isEating", true});
inline constexpr FlagPair kWade = flagPair({"isJump", true}, {"isGallop", false});

inline constexpr std::array<GrazingRow, 13> kGrazingAnimals = {{
    {"BuffaloCollision", "buffaloLife", 0, kGrazing, kNoFlags},
    {"CowCollision", "cowLife", 1, kGrazing, kWade},
    {"CowCollision1", "cowLife", 5, kGrazing, kWade},
    {"CrocodileCollision", "crocodileLife", 0, kGrazing,
     flagPair({"isSwimTail", true}, {"isRun", false})},
    {"GazelleCollision", "gazelleLife", 0, kNoFlags,
     flagPair({"isRunWithJump", true}, {"isRunFast", false})},
    {"GiraffeCollision", "giraffeLife", 1, flagPair({"isDrinking", true}, {"isEating", false}),
     kNoFlags},
    {"GoatCollision", "goatLife", 0, kGrazing, kWade},
    {"GoatCollision1", "goatLife", 1, kGrazing, kWade},
    {"GorillaCollision1", "gorillaLife", 0, flagPair({"isIdle", false}, {"isEat", true}),
     flagPair({"isJump", true}, {"isRun", false})},
    {"PigCollision", "pigLife", 0, kGrazing, kWade},
    {"PigCollision1", "pigLife", 1, kGrazing, kWade},
    {"SheepCollision", "sheepLife", 2, kGrazing, kWade},
    {"ZebraCollision", "zebraLife", 0, kGrazing, kWade},
}};

struct CivilianRow {
  std::string_view className;
  int frightFlag;
  std::string_view lifeBar;  // the life bar's field name
  std::string_view remains;  // the remains' field name
};

inline constexpr std::array<CivilianRow, 6> kCivilians = {{
    {"Civilian_Male", 0, "maleLife", "Male_Eating"},
    {"Civilian_Female", 1, "femaleLife", "Female_Eating"},
    {"Civilian_Male1", 2, "maleLife", "Male_Eating"},
    {"Civilian_Female1", 3, "femaleLife", "Female_Eating"},
    {"Civilian_Male2", 4, "maleLife", "Male_Eating"},
    {"Civilian_Female2", 5, "femaleLife", "Female_Eating"},
}};

}  // namespace qv::prey
