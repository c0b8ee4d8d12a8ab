#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

// Movement's data: per-animal speeds and the animation tables, row by row.
namespace qv::movement {

// Move speed by chosen animal index; an empty entry keeps the value the scene set.
// PlayerMovement1's rigid-body motion never reads it (every animal runs at kBodySpeed); for
// PlayerMovement it is a distance per physics step at full deflection.
inline constexpr std::array<std::optional<float>, 4> kMoveSpeedPlayerMovement1 = {0.2f, 0.4f, 0.55f,
                                                                                  0.7f};
inline constexpr std::array<std::optional<float>, 4> kMoveSpeedPlayerMovement = {0.25f, 0.4f, 0.55f,
                                                                                 std::nullopt};

// PlayerMovement1's speed at full deflection, units per second, for every animal.
inline constexpr float kBodySpeed = 10.0f;
inline constexpr float kMovementGravity = 0.5f;  // PlayerMovement's fall, per step per second

inline void applyMoveSpeed(std::span<const std::optional<float>> table, int32_t animal,
                           float& moveSpeed) {
  if (animal >= 0 && static_cast<size_t>(animal) < table.size() && table[animal])
    moveSpeed = *table[animal];
}

// The animal's boolean animation flags that movement drives, in the order of kMovementFlagNames.
enum class MoveFlag : uint8_t {
  Idle,
  Run,
  Walk,
  Eating,
  Attack,
  Death,
  SwimTail,
  SwimLeg,
  SwimAttack,
  Creeping,
  Count
};

using MoveFlags = uint16_t;

constexpr MoveFlags flagsOf(std::initializer_list<MoveFlag> flags) {
  MoveFlags m = 0;
  for (MoveFlag f : flags) m = static_cast<MoveFlags>(m | (1u << static_cast<unsigned>(f)));
  return m;
}

constexpr bool has(MoveFlags set, MoveFlag f) {
  return (set & (1u << static_cast<unsigned>(f))) != 0;
}

// What decides the animation, read fresh every frame.
struct AnimationInputs {
  bool deflected = false;  // H != 0 or V != 0
  bool water = false;
  bool dead = false;
  bool attack = false;
  bool swim = false;
  bool creep = false;
  bool walk = false;
  bool eat = false;
};

enum class When : uint8_t {
  Attack,
  Swim,
  Creep,
  Walk,
  Eat,
  Dead,
  SwimInWaterOrWalkOnLand,
  Deflected,
  Otherwise
};

constexpr bool holds(When when, const AnimationInputs& in) {
  switch (when) {
    case When::Attack:
      return in.attack;
    case When::Swim:
      return in.swim;
    case When::Creep:
      return in.creep;
    case When::Walk:
      return in.walk;
    case When::Eat:
      return in.eat;
    case When::Dead:
      return in.dead;
    case When::SwimInWaterOrWalkOnLand:
      return in.water ? in.swim : in.walk;
    case When::Deflected:
      return in.deflected;
    case When::Otherwise:
      return true;
  }
  return false;
}

// One row: when it holds, "isSwimTrigger" is fired if asked, the `on` flags are raised and the
// `off` flags lowered. Flags a row does not name keep their values.
struct AnimationRow {
  When when;
  bool fireSwimTrigger;
  MoveFlags on;
  MoveFlags off;
};

using F = MoveFlag;

inline constexpr AnimationRow kDeathRow = {
    When::Dead, false, flagsOf({F::Death}),
    flagsOf({F::Run, F::SwimTail, F::SwimLeg, F::Idle, F::SwimAttack, F::Attack, F::Walk,
             F::Creeping})};
inline constexpr AnimationRow kCreepRow = {When::Creep, false, flagsOf({F::Creeping}),
                                           flagsOf({F::SwimTail, F::Idle, F::Run})};

// PlayerMovement1: four tables by joystick and water; the first row that holds applies.
inline constexpr std::array<AnimationRow, 5> kDeflectedInWater = {{
    {When::Attack, true, flagsOf({F::SwimAttack}),
     flagsOf({F::SwimTail, F::SwimLeg, F::Idle, F::Run})},
    {When::Swim, false, flagsOf({F::SwimLeg}), flagsOf({F::SwimTail, F::Idle})},
    kCreepRow,
    kDeathRow,
    {When::Otherwise, false, flagsOf({F::SwimTail}),
     flagsOf({F::SwimLeg, F::Idle, F::Run, F::SwimAttack, F::Creeping})},
}};

inline constexpr std::array<AnimationRow, 5> kDeflectedOnLand = {{
    {When::Attack, false, flagsOf({F::Attack}), flagsOf({F::SwimTail, F::Idle, F::Run})},
    kCreepRow,
    {When::Walk, false, flagsOf({F::Walk}), flagsOf({F::Idle, F::Run})},
    kDeathRow,
    {When::Otherwise, false, flagsOf({F::Run}),
     flagsOf({F::SwimTail, F::SwimLeg, F::Idle, F::SwimAttack, F::Attack, F::Walk, F::Creeping})},
}};

inline constexpr std::array<AnimationRow, 6> kRestInWater = {{
    {When::Attack, false, flagsOf({F::SwimAttack}), flagsOf({F::Idle})},
    {When::Swim, false, flagsOf({F::SwimLeg}), flagsOf({F::Idle, F::SwimTail})},
    kCreepRow,
    {When::Eat, false, flagsOf({F::Eating}), flagsOf({F::SwimTail, F::Idle, F::Run})},
    kDeathRow,
    {When::Otherwise, false, flagsOf({F::Idle}),
     flagsOf({F::SwimAttack, F::SwimTail, F::Run, F::SwimLeg, F::Creeping, F::Walk, F::Eating})},
}};

inline constexpr std::array<AnimationRow, 6> kRestOnLand = {{
    {When::Attack, false, flagsOf({F::Attack}), flagsOf({F::Idle, F::Run})},
    kCreepRow,
    {When::Walk, false, flagsOf({F::Walk}), flagsOf({F::Run, F::Idle})},
    {When::Eat, false, flagsOf({F::Eating}), flagsOf({F::Idle, F::Run})},
    kDeathRow,
    {When::Otherwise, false, flagsOf({F::Idle}),
     flagsOf({F::Attack, F::Run, F::SwimLeg, F::Creeping, F::Walk, F::Eating})},
}};

// PlayerMovement knows only idle, walk, run, attack and death, and one table for all cases.
inline constexpr std::array<AnimationRow, 5> kCharacterRows = {{
    {When::Attack, false, flagsOf({F::Attack}), flagsOf({F::Walk, F::Idle, F::Run})},
    {When::SwimInWaterOrWalkOnLand, false, flagsOf({F::Walk}),
     flagsOf({F::Attack, F::Idle, F::Run})},
    {When::Dead, false, flagsOf({F::Death}), flagsOf({F::Run, F::Idle, F::Attack, F::Walk})},
    {When::Deflected, false, flagsOf({F::Run}), flagsOf({F::Idle, F::Walk, F::Attack})},
    {When::Otherwise, false, flagsOf({F::Idle}), flagsOf({F::Run, F::Attack, F::Walk})},
}};

inline constexpr std::span<const AnimationRow> bodyAnimationTable(bool deflected, bool water) {
  if (deflected) return water ? std::span<const AnimationRow>(kDeflectedInWater) : kDeflectedOnLand;
  return water ? std::span<const AnimationRow>(kRestInWater) : kRestOnLand;
}

// The first row that holds; every table ends in an Otherwise row.
inline constexpr const AnimationRow& chooseRow(std::span<const AnimationRow> rows,
                                               const AnimationInputs& in) {
  for (const AnimationRow& row : rows) {
    if (holds(row.when, in)) return row;
  }
  return rows.back();
}

}  // namespace qv::movement
