#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace qv::fighting {

// What the nineteen fighting animals share as data: their zones and states, the animation flag
// pattern of each kind of animal, and one row per component class.

// Zones by distance to the player, innermost first. `None` is a distance exactly on the chase
// radius (or no number at all), which no zone claims.
enum class Zone : uint8_t { Attack, Jump, Chase, Far, None };
inline constexpr int kZones = 4;

// States in the order they are tested: the first that holds wins.
enum class State : uint8_t { PlayerDead, AnimalDead, Idle, Active };
inline constexpr int kStates = 4;

// Strict comparisons, so a distance equal to a radius falls to the next zone outward.
constexpr Zone zoneAt(float distance, float attack, float jump, float run) {
  if (distance < attack) return Zone::Attack;
  if (distance < jump) return Zone::Jump;
  if (distance < run) return Zone::Chase;
  if (distance > run) return Zone::Far;
  return Zone::None;
}

constexpr State stateOf(bool playerDead, bool animalDead, bool idle) {
  if (playerDead) return State::PlayerDead;
  if (animalDead) return State::AnimalDead;
  if (idle) return State::Idle;
  return State::Active;
}

// The animation flags the patterns touch; resolved to parameter ids once per animal.
enum class Flag : uint8_t {
  Idle,
  Walk,
  Run,
  Attack,
  AttackRun,
  AttackBox,
  Death,
  Jump,
  Mastticate,
  Drinking,
  Eating,
  Roaring
};
inline constexpr int kFlags = 12;
inline constexpr std::array<std::string_view, kFlags> kFlagNames = {
    "isIdle",  "isWalk", "isRun",        "isAttack",   "isAttackRun", "isAttackBox",
    "isDeath", "isJump", "isMastticate", "isDrinking", "isEating",    "isRoaring"};

// One cell of a pattern: the flag turned on and those turned off. Flags not named keep their value.
struct Cell {
  Flag on = Flag::Idle;
  std::array<Flag, 5> off{};
  uint8_t offCount = 0;
};

constexpr Cell cell(Flag on, std::initializer_list<Flag> off) {
  Cell c;
  c.on = on;
  for (Flag f : off) c.off[c.offCount++] = f;
  return c;
}

using Row = std::array<Cell, kZones>;      // attack, jump, chase, far
using Pattern = std::array<Row, kStates>;  // player dead, animal dead, idle, active

constexpr Row all(Cell c) {
  return {c, c, c, c};
}

enum class PatternId : uint8_t {
  Bear,
  Buffalo,
  Cheetah,
  Crocodile,
  Elephant,
  Giraffe,
  Gorilla,
  Lion
};

namespace detail {
using enum Flag;

inline constexpr Pattern kBear = {{
    all(cell(Idle, {Walk, Run, Attack})),
    all(cell(Death, {Idle, Walk, Run, Attack})),
    all(cell(Idle, {Walk, Run, Attack})),
    {cell(Attack, {Idle, Walk, Run}), cell(Attack, {Idle, Walk, Run}),
     cell(Run, {Walk, Attack, Idle}), cell(Walk, {Idle, Run, Attack})},
}};

inline constexpr Pattern kBuffalo = {{
    {cell(Idle, {AttackRun, Run, Attack}), cell(Idle, {AttackRun, Run, Attack}),
     cell(Idle, {Mastticate, Run, Attack, AttackRun}),
     cell(Idle, {Mastticate, Run, Attack, AttackRun})},
    {cell(Death, {AttackRun, Run, Attack}), cell(Death, {AttackRun, Run, Attack}),
     cell(Death, {Run, Attack, Mastticate, AttackRun}), cell(Death, {Mastticate, Idle})},
    {cell(Idle, {AttackRun, Run, Attack}), cell(Idle, {AttackRun, Run, Attack}),
     cell(Idle, {Mastticate, Run, Attack, AttackRun}), cell(Idle, {Mastticate})},
    {cell(Attack, {AttackRun, Run, Idle}), cell(AttackRun, {Run, Attack, Idle}),
     cell(Run, {Attack, AttackRun, Idle, Mastticate}), cell(Mastticate, {Idle})},
}};

inline constexpr Pattern kCheetah = {{
    all(cell(Idle, {Jump, Run, Attack})),
    {cell(Death, {Jump, Run, Attack}), cell(Death, {Jump, Run, Attack}),
     cell(Death, {Run, Walk, Attack, Jump}), cell(Death, {Walk, Idle})},
    {cell(Idle, {Jump, Run, Attack}), cell(Idle, {Jump, Run, Attack}),
     cell(Idle, {Jump, Run, Attack}), cell(Idle, {Walk})},
    {cell(Attack, {Jump, Run}), cell(Jump, {Run, Attack}), cell(Run, {Walk, Attack, Jump}),
     cell(Walk, {Idle})},
}};

inline constexpr Pattern kCrocodile = {{
    all(cell(Idle, {Run, Attack})),
    {cell(Death, {Run, Attack}), cell(Death, {Run, Attack}), cell(Death, {Run, Attack}),
     cell(Death, {Idle})},
    {cell(Idle, {Run, Attack}), cell(Idle, {Run, Attack}), cell(Idle, {Run, Attack}),
     cell(Idle, {Run, Attack})},
    {cell(Attack, {Run, Idle}), cell(Run, {Attack, Idle}), cell(Run, {Attack, Idle}),
     cell(Idle, {Run, Attack})},
}};

inline constexpr Pattern kElephant = {{
    all(cell(Idle, {Walk, Run, Attack, AttackRun})),
    all(cell(Death, {Idle, Walk, Run, Attack, AttackRun})),
    all(cell(Idle, {Walk, Run, Attack, AttackRun})),
    {cell(Attack, {Idle, Walk, Run, AttackRun}), cell(AttackRun, {Idle, Walk, Run, Attack}),
     cell(Run, {Walk, Attack, Idle, AttackRun}), cell(Walk, {Idle, Run, Attack, AttackRun})},
}};

inline constexpr Pattern kGiraffe = {{
    all(cell(Drinking, {Attack, Run, Eating, Walk})),
    all(cell(Death, {Drinking, Eating, Run, Attack, Walk})),
    all(cell(Drinking, {Eating, Run, Attack, Walk})),
    {cell(Attack, {Drinking, Eating, Run, Walk}), cell(Attack, {Drinking, Eating, Run, Walk}),
     cell(Run, {Attack, Drinking, Eating, Walk}), cell(Drinking, {Attack, Eating, Run})},
}};

inline constexpr Pattern kGorilla = {{
    all(cell(Idle, {Jump, Run, AttackBox})),
    {cell(Death, {Jump, Run, AttackBox}), cell(Death, {Jump, Run, AttackBox}),
     cell(Death, {Run, Walk, AttackBox, Jump}), cell(Death, {Walk, Idle})},
    {cell(Idle, {Jump, Run, AttackBox}), cell(Idle, {Jump, Run, AttackBox}),
     cell(Idle, {Jump, Run, AttackBox}), cell(Idle, {Walk})},
    {cell(AttackBox, {Jump, Run}), cell(Jump, {Run, AttackBox}), cell(Run, {Walk, AttackBox, Jump}),
     cell(Walk, {Idle})},
}};

inline constexpr Pattern kLion = {{
    all(cell(Roaring, {Idle, Jump, Run, Attack})),
    {cell(Death, {Jump, Run, Attack}), cell(Death, {Jump, Run, Attack}),
     cell(Death, {Run, Walk, Attack, Jump}), cell(Death, {Walk, Idle})},
    {cell(Idle, {Jump, Run, Attack}), cell(Idle, {Jump, Run, Attack}),
     cell(Idle, {Jump, Run, Attack}), cell(Idle, {Walk})},
    {cell(Attack, {Jump, Run}), cell(Jump, {Run, Attack}), cell(Run, {Walk, Attack, Jump}),
     cell(Walk, {Idle})},
}};
}  // namespace detail

// Indexed by PatternId.
inline constexpr std::array<Pattern, 8> kPatterns = {
    detail::kBear,     detail::kBuffalo, detail::kCheetah, detail::kCrocodile,
    detail::kElephant, detail::kGiraffe, detail::kGorilla, detail::kLion};

constexpr const Cell& cellOf(PatternId pattern, State state, Zone zone) {
  return kPatterns[static_cast<int>(pattern)][static_cast<int>(state)][static_cast<int>(zone)];
}

// Which action controls the end-of-fight sequence retires.
enum class SuccessVariant : uint8_t { Simple, EatingAware };

enum class Extra : uint8_t {
  None,
  IdleAtCreation,  // starts in "isIdle"
  HitCounter,      // counts attacking contacts and prints "HitPlayer: " on each contact
  Pack             // a hyena: one of three that share a kill
};

struct Member {
  std::string_view name;     // the component class
  std::string_view called;   // how the failure panel names it as the player's killer
  std::string_view lifeBar;  // the field that holds its life bar
  float damage;              // taken off the player's life bar per attacking contact
  PatternId pattern;
  SuccessVariant success;
  Extra extra;
};

namespace detail {
using P = PatternId;
using S = SuccessVariant;
using X = Extra;
}  // namespace detail

inline constexpr std::array<Member, 19> kMembers = {{
    {"BearCollision", "the bear", "bearLife", 0.1f, detail::P::Bear, detail::S::Simple,
     detail::X::None},
    {"BuffaloCollision1", "the buffalo", "buffaloLife", 0.06f, detail::P::Buffalo,
     detail::S::EatingAware, detail::X::None},
    {"BullCollision", "the bull", "bullLife", 0.06f, detail::P::Buffalo, detail::S::Simple,
     detail::X::None},
    {"CheetahCollision", "the cheetah", "cheetahLife", 0.05f, detail::P::Cheetah,
     detail::S::EatingAware, detail::X::IdleAtCreation},
    {"CrocodileCollision1", "the crocodile", "crocodileLife", 0.07f, detail::P::Crocodile,
     detail::S::EatingAware, detail::X::HitCounter},
    {"CrocodileCollision2", "the crocodile", "crocodileLife", 0.07f, detail::P::Crocodile,
     detail::S::EatingAware, detail::X::HitCounter},
    {"ElephantCollision", "the elephant", "elephantLife", 0.05f, detail::P::Elephant,
     detail::S::Simple, detail::X::None},
    {"GiraffeCollision1", "the giraffe", "giraffeLife", 0.05f, detail::P::Giraffe,
     detail::S::Simple, detail::X::None},
    {"GiraffeCollision2", "the giraffe", "giraffeLife", 0.05f, detail::P::Giraffe,
     detail::S::Simple, detail::X::None},
    {"GorillaCollision", "the gorilla", "gorillaLife", 0.05f, detail::P::Gorilla,
     detail::S::EatingAware, detail::X::IdleAtCreation},
    {"HippoCollision", "the hippo", "hippoLife", 0.05f, detail::P::Bear, detail::S::Simple,
     detail::X::None},
    {"HyenaCollision", "the hyenas", "hyenaLife", 0.04f, detail::P::Cheetah, detail::S::EatingAware,
     detail::X::Pack},
    {"HyenaCollision1", "the hyenas", "hyenaLife", 0.04f, detail::P::Cheetah,
     detail::S::EatingAware, detail::X::Pack},
    {"HyenaCollision2", "the hyenas", "hyenaLife", 0.04f, detail::P::Cheetah,
     detail::S::EatingAware, detail::X::Pack},
    {"LionCollision", "the lion", "lionLife", 0.06f, detail::P::Lion, detail::S::EatingAware,
     detail::X::None},
    {"LionessCollision", "the lioness", "lionessLife", 0.05f, detail::P::Lion,
     detail::S::EatingAware, detail::X::None},
    {"LionessCollision1", "the lioness", "lionessLife", 0.05f, detail::P::Lion,
     detail::S::EatingAware, detail::X::None},
    {"RhinoCollision", "the rhino", "rhinoLife", 0.08f, detail::P::Bear, detail::S::Simple,
     detail::X::None},
    {"TigerCollision", "the tiger", "tigerLife", 0.05f, detail::P::Cheetah, detail::S::EatingAware,
     detail::X::None},
}};

// The hyena pack: each member's class and the field under which its mates hold it. A hyena's
// mates are the other two, in this order.
struct PackMember {
  std::string_view className;
  std::string_view field;
};
inline constexpr std::array<PackMember, 3> kPack = {
    {{"HyenaCollision", "Hyena"}, {"HyenaCollision1", "Hyena1"}, {"HyenaCollision2", "Hyena2"}}};

// The pack positions of the two mates of the hyena at `self`, first-declared first.
constexpr std::array<int, 2> matesOf(int self) {
  return self == 0   ? std::array<int, 2>{1, 2}
         : self == 1 ? std::array<int, 2>{0, 2}
                     : std::array<int, 2>{0, 1};
}

// Position of a class in the pack, or -1.
constexpr int packIndex(std::string_view className) {
  for (int i = 0; i < static_cast<int>(kPack.size()); ++i) {
    if (kPack[i].className == className) return i;
  }
  return -1;
}

}  // namespace qv::fighting
