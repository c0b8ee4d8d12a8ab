#pragma once

#include <cstdint>
#include <string>

#include "platform/core/handle.h"

namespace qv {

class GameManager;
class ProgressStore;
class Scene;

// How a level ended, read from the play scene once its success, failure or skip panel is up.
struct LevelOutcome {
  bool won = false;
  std::string cause;    // a loss's report word (loss_causes.h), a kill's with the killer's class
  float time_s = 0.0f;  // of the countdown used
  int32_t coins = 0;    // earned since the watch began
};

// Watches a run from outside, reading only: after every frame, observe() looks for the play
// scene's end panels and, the first time one is up, keeps the outcome.
class LevelWatch {
 public:
  void begin(const ProgressStore& store);
  void observe(Scene* scene, const ProgressStore& store);

  bool ended() const { return ended_; }
  const LevelOutcome& outcome() const { return outcome_; }
  // "level 3 animal 1 seed 7: won 74.2 s", "... lost: killed by LionCollision at 41.0 s".
  std::string line(int level, int animal, std::uint32_t seed) const;
  // The same as a row of the balance report: level,animal,seed,outcome,cause,time,coins.
  std::string row(int level, int animal, std::uint32_t seed) const;

 private:
  void end(Scene& scene, const GameManager& game, bool won, const ProgressStore& store);

  Ref<GameManager> game_;
  std::uint64_t watchedSerial_ = 0;
  int32_t coinsAtStart_ = 0;
  bool ended_ = false;
  LevelOutcome outcome_;
};

}  // namespace qv
