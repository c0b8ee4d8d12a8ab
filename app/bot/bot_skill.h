#pragma once

#include <optional>
#include <string_view>

namespace qv {

// How well the bot plays. The expert sees the whole level the moment it changes and steers true;
// the casual player plays as a person on a phone does: late, on what the screen shows, and a
// little off line.
enum class BotSkill { kExpert, kCasual };

struct SkillTraits {
  std::string_view name;
  float reaction_s;        // what it sees changes; this long after, it acts on it
  bool seesEverything;     // otherwise only the follow camera's view and the minimap
  float aimError_deg;      // the stick's heading is off by up to this much, then corrected
  bool holdsAttackAlways;  // otherwise only once it has decided to strike
  bool skirtsRunZones;     // knows where the invisible fright zones lie
};

inline constexpr SkillTraits kSkills[] = {
    {"expert", 0.0f, true, 0.0f, true, true},
    {"casual", 0.35f, false, 15.0f, false, false},
};

const SkillTraits& traitsOf(BotSkill skill);
// The skill a command line names ("expert", "casual"); nothing for any other word.
std::optional<BotSkill> skillNamed(std::string_view name);

}  // namespace qv
