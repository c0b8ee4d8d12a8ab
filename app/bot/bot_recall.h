#pragma once

#include <array>
#include <glm/vec3.hpp>

namespace qv {

// One creature as the bot took it in at one moment.
struct Glimpse {
  glm::vec3 at{0.0f};
  bool seen = false;     // in sight then; where it stands counts only when it is
  bool active = false;   // a target still to kill, a hunter still hunting (the HUD says which)
  bool running = false;  // frightened into running
};

// What the bot knows of the level's creatures. A person acts on what they saw a moment ago, so
// the bot keeps the last moments and learns from the one its reaction time back; a creature
// stays remembered where it was last seen, for as long as it is out of sight.
class BotRecall {
 public:
  static constexpr int kMaxCreatures = 32;

  struct Memory {
    glm::vec3 at{0.0f};
    bool known = false;  // seen at least once
    bool active = false;
    bool running = false;
    float seen_s = 0.0f;       // the moment it was last in sight
    glm::vec3 velocity{0.0f};  // as it was moving then, in units per second
  };

  explicit BotRecall(float reaction_s) : reaction_s_(reaction_s) {}

  // The present moment's glimpses, to fill before take().
  std::array<Glimpse, kMaxCreatures>& present() { return moments_[next()].glimpses; }
  // Keeps the present as the moment `time_s` and learns from the one the reaction time before.
  void take(float time_s);
  const Memory& of(int creature) const { return memory_[static_cast<std::size_t>(creature)]; }
  // Where a person would look for it at `time_s`: where it was seen, carried on the way it was
  // going for as long as it has been out of date, up to a second (no one guesses further).
  glm::vec3 expected(int creature, float time_s) const;

 private:
  // Enough moments to reach the reaction time back at 120 frames a second; at longer frames
  // fewer are needed, at shorter ones the oldest kept stands in.
  static constexpr int kMoments = 48;
  struct Moment {
    float time_s = 0.0f;
    std::array<Glimpse, kMaxCreatures> glimpses{};
  };

  std::size_t next() const { return static_cast<std::size_t>((newest_ + 1) % kMoments); }

  float reaction_s_;
  std::array<Moment, kMoments> moments_{};
  int newest_ = -1;
  int kept_ = 0;
  std::array<Memory, kMaxCreatures> memory_{};
};

}  // namespace qv
