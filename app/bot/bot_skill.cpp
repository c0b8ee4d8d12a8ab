/*
 * Looks skills up in kSkills, where a row's position is its enum value, so both orders must match.
 */
#include "bot/bot_skill.h"

#include <cstddef>

namespace qv {

const SkillTraits& traitsOf(BotSkill skill) {
  return kSkills[static_cast<std::size_t>(skill)];
}

std::optional<BotSkill> skillNamed(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kSkills); ++i) {
    if (kSkills[i].name == name) return static_cast<BotSkill>(i);
  }
  return std::nullopt;
}

}  // namespace qv
