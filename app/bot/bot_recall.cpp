#include "bot/bot_recall.h"

#include <algorithm>

namespace qv {
namespace {

// Sightings further apart than this say nothing about how a creature moves.
constexpr float kTrackGap_s = 0.2f;
constexpr float kGuessAhead_s = 1.0f;

}  // namespace

void BotRecall::take(float time_s) {
  newest_ = static_cast<int>(next());
  moments_[static_cast<std::size_t>(newest_)].time_s = time_s;
  if (kept_ < kMoments) ++kept_;

  // The newest moment at least the reaction time old, or the oldest kept while the run is young.
  int back = 0;
  auto at = [&](int age) {
    return static_cast<std::size_t>((newest_ - age + kMoments) % kMoments);
  };
  while (back + 1 < kept_ && moments_[at(back)].time_s > time_s - reaction_s_) ++back;
  const Moment& moment = moments_[at(back)];

  for (std::size_t i = 0; i < memory_.size(); ++i) {
    const Glimpse& g = moment.glimpses[i];
    Memory& m = memory_[i];
    m.active = g.active;
    if (!g.seen) continue;
    // Seen twice running: how it moves between the two sightings.
    const float gap_s = moment.time_s - m.seen_s;
    if (m.known && gap_s > 0.0f && gap_s < kTrackGap_s)
      m.velocity = (g.at - m.at) / gap_s;
    else if (!m.known || gap_s >= kTrackGap_s)
      m.velocity = glm::vec3(0.0f);
    m.at = g.at;
    m.known = true;
    m.running = g.running;
    m.seen_s = moment.time_s;
  }
}

glm::vec3 BotRecall::expected(int creature, float time_s) const {
  const Memory& m = of(creature);
  return m.at + m.velocity * std::clamp(time_s - m.seen_s, 0.0f, kGuessAhead_s);
}

}  // namespace qv
