#include "bot_recall.h"

namespace qv {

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
    m.at = g.at;
    m.known = true;
    m.running = g.running;
    m.seen_s = moment.time_s;
  }
}

}  // namespace qv
