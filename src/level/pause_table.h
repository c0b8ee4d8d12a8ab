#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qv {

// What pause and resume do to each level's prey and civilians.

enum class CreaturePool : uint8_t { Animals, Characters };  // PlayerCollision's arrays
enum class PoseKind : uint8_t { IdlePair, EatAnger, EatIdle };

struct FlagSet {
  std::string_view flag;
  bool value;
};

// A pose as the animator is told it: up to three animation flags, set in order.
struct FlagPose {
  std::array<FlagSet, 3> flags;
  int count;
};

// The level's mood when paused or resumed, by the first of these that holds.
enum class Mood : uint8_t { Calm, Alert, Running };

struct PoseRow {
  FlagPose pauseCalm, pauseAlert, pauseRunning, resumeCalm, resumeAlert, resumeRunning;
};

inline constexpr std::array<PoseRow, 3> kPoses = {{
    // idle-pair
    {{{{{"isIdle", true}, {"isIdle1", false}}}, 2},
     {{{{"isIdle", true}, {"isIdle1", false}}}, 2},
     {{{{"isIdle", false}, {"isIdle1", true}, {"isRun", false}}}, 3},
     {{{{"isIdle", true}, {"isIdle1", false}}}, 2},
     {{{{"isIdle", false}, {"isIdle1", true}}}, 2},
     {{{{"isIdle", false}, {"isIdle1", false}, {"isRun", true}}}, 3}},
    // eat-anger
    {{{{{"isEating", false}, {"isIdle", true}}}, 2},
     {{{{"isEating", true}, {"isAngry", false}}}, 2},
     {{{{"isEating", true}, {"isRun", false}}}, 2},
     {{{{"isEating", true}, {"isIdle", false}, {"isAngry", false}}}, 3},
     {{{{"isEating", false}, {"isAngry", true}}}, 2},
     {{{{"isEating", false}, {"isRun", true}}}, 2}},
    // eat-idle
    {{{{{"isEating", false}, {"isIdle", true}}}, 2},
     {{{{"isEating", true}, {"isIdle", false}}}, 2},
     {{{{"isEating", true}, {"isRun", false}}}, 2},
     {{{{"isEating", true}, {"isIdle", false}}}, 2},
     {{{{"isEating", false}, {"isIdle", true}}}, 2},
     {{{{"isEating", false}, {"isRun", true}}}, 2}},
}};

// Tracked creature k of a level: where it is, its pose kind, its zone group (1..3), and the
// fright flags (bits 0..5) that a running pause lowers and a running resume raises.
struct Tracked {
  CreaturePool pool;
  int8_t index;
  PoseKind pose;
  int8_t group;
  uint8_t pauseLowers;
  uint8_t resumeRaises;
};

struct PauseRow {
  std::array<Tracked, 6> creatures;
  int count;
  int groups;  // how many zone groups the level has
};

namespace pause_detail {
constexpr Tracked idle(CreaturePool p, int8_t i, int8_t group, int k) {
  return {p,
          i,
          PoseKind::IdlePair,
          group,
          static_cast<uint8_t>(1u << k),
          static_cast<uint8_t>(1u << k)};
}
constexpr Tracked kind(CreaturePool p, int8_t i, PoseKind pose, int8_t group, int k) {
  return {p, i, pose, group, static_cast<uint8_t>(1u << k), static_cast<uint8_t>(1u << k)};
}
constexpr CreaturePool A = CreaturePool::Animals;
constexpr CreaturePool C = CreaturePool::Characters;
}  // namespace pause_detail

inline constexpr std::array<PauseRow, 10> kPauseTable = [] {
  using namespace pause_detail;
  constexpr PoseKind EA = PoseKind::EatAnger, EI = PoseKind::EatIdle;
  return std::array<PauseRow, 10>{{
      // Level 0's goat: a running pause lowers both of the level's fright flags, resume raises one.
      {{{{A, 0, EA, 1, 0b11, 0b01}}}, 1, 1},
      {{{idle(C, 0, 1, 0), idle(C, 1, 1, 1)}}, 2, 1},
      {{{kind(A, 1, EI, 1, 0), kind(A, 2, EI, 1, 1)}}, 2, 1},
      {{{idle(C, 2, 1, 0), idle(C, 3, 1, 1)}}, 2, 1},
      {{{idle(C, 4, 1, 0), idle(A, 3, 1, 1), idle(A, 4, 2, 2), idle(C, 5, 2, 3)}}, 4, 2},
      {{{kind(A, 5, EA, 1, 0), kind(A, 6, EA, 1, 1)}}, 2, 1},
      {{{idle(C, 6, 1, 0), kind(A, 7, EI, 1, 1)}}, 2, 1},
      {{{kind(A, 8, EA, 1, 0), idle(A, 9, 2, 1), idle(A, 10, 3, 2)}}, 3, 3},
      {{{idle(C, 7, 1, 0), idle(C, 8, 1, 1), idle(C, 9, 2, 2), idle(C, 10, 2, 3)}}, 4, 2},
      {{{idle(C, 11, 1, 0), kind(A, 11, EI, 1, 1), idle(A, 12, 2, 2), idle(C, 12, 2, 3),
         idle(C, 13, 3, 4), idle(A, 13, 3, 5)}},
       6,
       3},
  }};
}();

}  // namespace qv
