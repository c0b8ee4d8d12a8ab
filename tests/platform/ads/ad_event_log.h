#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ads/ad_mediation.h"

namespace qv::testing {

// Subscribes one owner to every ad event and writes each delivery as a line:
// "interstitial loaded unit-a", "rewarded load failed unit-b 204".
class AdEventLog {
 public:
  void subscribeAll(AdMediation& ads, AdOwner owner) {
    subscribeEach(ads, owner, std::make_index_sequence<kAdEventCount>{});
  }

  // The lines delivered since the last take.
  std::vector<std::string> take() { return std::exchange(lines_, {}); }

 private:
  template <std::size_t... I>
  void subscribeEach(AdMediation& ads, AdOwner owner, std::index_sequence<I...>) {
    (subscribeOne<static_cast<AdEvent>(I)>(ads, owner), ...);
  }

  template <AdEvent E>
  void subscribeOne(AdMediation& ads, AdOwner owner) {
    constexpr AdEventKind kKind = kindOf(E);
    const std::string prefix = std::string(nameOf(E)) + " ";
    if constexpr (kKind == AdEventKind::LoadFailed || kKind == AdEventKind::DisplayFailed) {
      ads.subscribe<E>(owner, [this, prefix](std::string_view unit, const ErrorInfo& error) {
        lines_.push_back(prefix + std::string(unit) + " " + std::to_string(error.code));
      });
    } else if constexpr (kKind == AdEventKind::RewardReceived) {
      ads.subscribe<E>(owner, [this, prefix](std::string_view unit, const Reward&, const AdInfo&) {
        lines_.push_back(prefix + std::string(unit));
      });
    } else {
      ads.subscribe<E>(owner, [this, prefix](std::string_view unit, const AdInfo&) {
        lines_.push_back(prefix + std::string(unit));
      });
    }
  }

  std::vector<std::string> lines_;
};

// A key of the right shape; the network never looks at more than that.
inline const std::string kTestSdkKey(86, 'k');

}  // namespace qv::testing
