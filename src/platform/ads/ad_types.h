#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/handle.h"

namespace qv {

class Component;

enum class AdFormat : std::uint8_t { Interstitial, Rewarded, Banner, MRec };
inline constexpr std::size_t kAdFormatCount = 4;

// Lower-case names as the console writes them, indexed by AdFormat.
inline constexpr std::array<std::string_view, kAdFormatCount> kAdFormatNames = {
    "interstitial", "rewarded", "banner", "mrec"};

constexpr std::optional<AdFormat> adFormatNamed(std::string_view name) {
  for (std::size_t i = 0; i < kAdFormatCount; ++i) {
    if (kAdFormatNames[i] == name) return static_cast<AdFormat>(i);
  }
  return std::nullopt;
}

constexpr bool isFullScreen(AdFormat format) {
  return format == AdFormat::Interstitial || format == AdFormat::Rewarded;
}

enum class BannerPosition : std::uint8_t { TopCenter, BottomCenter };
enum class MRecPosition : std::uint8_t { Centered, TopCenter, BottomCenter };

struct AdInfo {
  std::string adUnitId;
  std::string networkName;
  std::string placement;
  double revenue = 0.0;  // per impression, in US dollars
};

struct ErrorInfo {
  int code = 0;
  std::string message;
};

struct Reward {
  std::string label;
  int amount = 0;
};

// Error codes the simulated network reports; the screens ignore them, logs and tests read them.
enum class AdError : int {
  NoFill = 204,
  InvalidSdkKey = 401,
  AlreadyShowing = 409,
  DisplayFailed = 500,
};

// Whoever holds subscriptions, usually a scene's screen components by the scene's serial.
// Everything an owner subscribed ends together with unsubscribeAll(owner), whichever component
// subscribed it. The component is named when one of its handlers throws; tools and tests that
// subscribe for themselves leave it empty.
struct AdOwner {
  constexpr AdOwner() = default;
  constexpr explicit AdOwner(std::uint64_t ownerId, Ref<Component> subscriber = {})
      : id(ownerId), component(subscriber) {}

  std::uint64_t id = 0;
  Ref<Component> component;
  friend bool operator==(const AdOwner& a, const AdOwner& b) { return a.id == b.id; }
};

}  // namespace qv
