#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qv::zones {

// What the player's trigger zones do to each level's prey and civilians. Creatures are named by
// their index into PlayerCollision's `Animals` or `Characters`; every row is one level, 0..9.

enum class Pool : uint8_t { Animals, Characters };

struct Flag {
  std::string_view name;
  bool value;
};

// Animation flags, set in this order on one creature's controller.
struct FlagList {
  std::array<Flag, 4> flags;
  int count;
};

// An alert zone rouses a civilian (or an animal in the civilians' pose set) into the alert pose
// and lets it settle again on leaving.
inline constexpr FlagList kCalmToAlert = {{{{"isIdle", false}, {"isIdle1", true}}}, 2};
inline constexpr FlagList kAlertToCalm = {{{{"isIdle", true}, {"isIdle1", false}}}, 2};
// Fighting-tempered prey (goat, the level 5 and 7 animals) stop grazing and turn angry; leaving
// sends them back to grazing without restoring "isIdle".
inline constexpr FlagList kTurnAngry = {
    {{{"isIdle", false}, {"isEating", false}, {"isAngry", true}}}, 3};
inline constexpr FlagList kGrazeAgain = {{{{"isEating", true}, {"isAngry", false}}}, 2};
// Grazers put their heads down when the player comes near, and lift them when it goes.
inline constexpr FlagList kStartGrazing = {{{{"isIdle", false}, {"isEating", true}}}, 2};
inline constexpr FlagList kStopGrazing = {{{{"isIdle", true}, {"isEating", false}}}, 2};

// Running: an animal drops "isIdle", then whatever calm pose it held, then runs; a civilian runs
// first and then drops both idle poses.
inline constexpr FlagList kAngryAnimalRuns = {
    {{{"isIdle", false}, {"isAngry", false}, {"isEating", false}, {"isRun", true}}}, 4};
inline constexpr FlagList kGrazingAnimalRuns = {
    {{{"isIdle", false}, {"isEating", false}, {"isRun", true}}}, 3};
inline constexpr FlagList kAlertAnimalRuns = {
    {{{"isIdle", false}, {"isIdle1", false}, {"isRun", true}}}, 3};
inline constexpr FlagList kCivilianRuns = {
    {{{"isRun", true}, {"isIdle", false}, {"isIdle1", false}}}, 3};
// Level 9's civilians keep "isIdle1" as it was.
inline constexpr FlagList kCityCivilianRuns = {{{{"isRun", true}, {"isIdle", false}}}, 2};

struct Target {
  Pool pool;
  int8_t index;
  const FlagList* flags;
};

// At most two creatures per zone and level.
struct Targets {
  std::array<Target, 2> list;
  int count;
};

struct AlertRow {
  Targets enter, leave;
};

// Fright flags are bits 0..5 for isRunFast..isRunFast5. `marker` indexes both alertMarkers and
// runMarkers; -1 where the level has no such zone.
struct RunRow {
  uint8_t fright;
  int8_t marker;
  Targets running;
};

inline constexpr int kLevels = 10;
using AlertTable = std::array<AlertRow, kLevels>;
using RunTable = std::array<RunRow, kLevels>;

namespace detail {
constexpr Pool A = Pool::Animals;
constexpr Pool C = Pool::Characters;
constexpr Targets kNone = {{}, 0};
constexpr Targets one(Target a) {
  return {{a, {}}, 1};
}
constexpr Targets two(Target a, Target b) {
  return {{a, b}, 2};
}
struct Who {
  Pool pool;
  int8_t index;
};
// The same creatures into the alert pose and back.
constexpr AlertRow alertPair(Who a, Who b) {
  return {two({a.pool, a.index, &kCalmToAlert}, {b.pool, b.index, &kCalmToAlert}),
          two({a.pool, a.index, &kAlertToCalm}, {b.pool, b.index, &kAlertToCalm})};
}
constexpr AlertRow alertOne(Who a) {
  return {one({a.pool, a.index, &kCalmToAlert}), one({a.pool, a.index, &kAlertToCalm})};
}
constexpr AlertRow kQuiet = {kNone, kNone};
constexpr RunRow kStill = {0, -1, kNone};
constexpr uint8_t bits(int a) {
  return static_cast<uint8_t>(1u << a);
}
constexpr uint8_t bits(int a, int b) {
  return static_cast<uint8_t>(bits(a) | bits(b));
}
}  // namespace detail

// Alert zone 1, "AnimalAlert".
inline constexpr AlertTable kAlertZone1 = [] {
  using namespace detail;
  return AlertTable{{
      {one({A, 0, &kTurnAngry}), one({A, 0, &kGrazeAgain})},
      alertPair({C, 0}, {C, 1}),
      {two({A, 1, &kStartGrazing}, {A, 2, &kStartGrazing}),
       two({A, 1, &kStopGrazing}, {A, 2, &kStopGrazing})},
      alertPair({C, 2}, {C, 3}),
      alertPair({A, 3}, {C, 4}),
      {two({A, 5, &kTurnAngry}, {A, 6, &kTurnAngry}),
       two({A, 5, &kGrazeAgain}, {A, 6, &kGrazeAgain})},
      {two({A, 7, &kStartGrazing}, {C, 6, &kCalmToAlert}),
       two({C, 6, &kAlertToCalm}, {A, 7, &kStopGrazing})},
      {one({A, 8, &kTurnAngry}), one({A, 8, &kGrazeAgain})},
      alertPair({C, 7}, {C, 8}),
      {two({A, 11, &kStartGrazing}, {C, 11, &kCalmToAlert}),
       two({A, 11, &kStopGrazing}, {C, 11, &kAlertToCalm})},
  }};
}();

// Alert zone 2, "AnimalAlert1".
inline constexpr AlertTable kAlertZone2 = [] {
  using namespace detail;
  return AlertTable{{
      kQuiet,
      kQuiet,
      kQuiet,
      kQuiet,
      alertPair({A, 4}, {C, 5}),
      kQuiet,
      kQuiet,
      alertOne({A, 9}),
      alertPair({C, 9}, {C, 10}),
      alertPair({A, 12}, {C, 12}),
  }};
}();

// Alert zone 3, "AnimalAlert2".
inline constexpr AlertTable kAlertZone3 = [] {
  using namespace detail;
  return AlertTable{{
      kQuiet,
      kQuiet,
      kQuiet,
      kQuiet,
      kQuiet,
      kQuiet,
      kQuiet,
      alertOne({A, 10}),
      kQuiet,
      alertPair({A, 13}, {C, 13}),
  }};
}();

// Run zone 1, "AnimalRunFast". Marker 5 is run zone 2's on level 4, so level 5 uses 6.
inline constexpr RunTable kRunZone1 = [] {
  using namespace detail;
  return RunTable{{
      {bits(0, 1), 0, one({A, 0, &kAngryAnimalRuns})},
      {bits(0, 1), 1, two({C, 0, &kCivilianRuns}, {C, 1, &kCivilianRuns})},
      {bits(0, 1), 2, two({A, 1, &kGrazingAnimalRuns}, {A, 2, &kGrazingAnimalRuns})},
      {bits(0, 1), 3, two({C, 2, &kCivilianRuns}, {C, 3, &kCivilianRuns})},
      {bits(0, 1), 4, two({C, 4, &kCivilianRuns}, {A, 3, &kAlertAnimalRuns})},
      {bits(0, 1), 6, two({A, 5, &kAngryAnimalRuns}, {A, 6, &kAngryAnimalRuns})},
      {bits(0, 1), 7, two({A, 7, &kGrazingAnimalRuns}, {C, 6, &kCivilianRuns})},
      {bits(0), 8, one({A, 8, &kAngryAnimalRuns})},
      {bits(0, 1), 11, two({C, 7, &kCivilianRuns}, {C, 8, &kCivilianRuns})},
      {bits(0, 1), 13, two({A, 11, &kGrazingAnimalRuns}, {C, 11, &kCityCivilianRuns})},
  }};
}();

// Run zone 2, "AnimalRunFast1".
inline constexpr RunTable kRunZone2 = [] {
  using namespace detail;
  return RunTable{{
      kStill,
      kStill,
      kStill,
      kStill,
      {bits(2, 3), 5, two({C, 5, &kCivilianRuns}, {A, 4, &kAlertAnimalRuns})},
      kStill,
      kStill,
      {bits(1), 9, one({A, 9, &kAlertAnimalRuns})},
      {bits(2, 3), 12, two({C, 9, &kCivilianRuns}, {C, 10, &kCivilianRuns})},
      {bits(2, 3), 14, two({A, 12, &kAlertAnimalRuns}, {C, 12, &kCityCivilianRuns})},
  }};
}();

// Run zone 3, "AnimalRunFast2".
inline constexpr RunTable kRunZone3 = [] {
  using namespace detail;
  return RunTable{{
      kStill,
      kStill,
      kStill,
      kStill,
      kStill,
      kStill,
      kStill,
      {bits(2), 10, one({A, 10, &kAlertAnimalRuns})},
      kStill,
      {bits(4, 5), 15, two({A, 13, &kAlertAnimalRuns}, {C, 13, &kCityCivilianRuns})},
  }};
}();

// By zone number 1..3, at index 0..2, in the order of their tags.
inline constexpr std::array<const AlertTable*, 3> kAlertZones = {&kAlertZone1, &kAlertZone2,
                                                                 &kAlertZone3};
inline constexpr std::array<const RunTable*, 3> kRunZones = {&kRunZone1, &kRunZone2, &kRunZone3};

}  // namespace qv::zones
