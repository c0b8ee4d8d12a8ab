#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/ads/ad_event.h"
#include "platform/core/callback_guard.h"

namespace qv {

// Process-wide subscriptions to ad events and their delivery.
//
// Handlers are stored when they subscribe; delivering copies nothing and allocates nothing.
// A handler may subscribe, unsubscribe or end its owner's subscriptions while an event is being
// delivered: removed handlers are skipped at once, new ones take part from the next event on.
// An exception thrown by a handler stops at the hub: it is logged as any component callback's is,
// naming the subscribing component and the event, and the remaining handlers still run.
class AdEventHub {
 public:
  using AnyHandler = std::variant<AdInfoHandler, AdErrorHandler, AdRewardHandler>;

  Subscription add(AdOwner owner, AdEvent event, AnyHandler handler);
  void remove(Subscription subscription);
  void removeAll(AdOwner owner);

  void deliver(AdEvent event, std::string_view adUnitId, const AdInfo& info);
  void deliver(AdEvent event, std::string_view adUnitId, const ErrorInfo& error);
  void deliver(AdEvent event, std::string_view adUnitId, const Reward& reward, const AdInfo& info);

  std::size_t handlerCount(AdEvent event) const;

  // Runs one handler of `owner`'s; `handler` names it in the report if it throws. The SDK's
  // handlers outside subscriptions (initialisation finished) run through it too.
  template <class F>
  void guardHandler(const AdOwner& owner, std::string_view handler, F&& call) noexcept {
    catchEscaped(std::forward<F>(call),
                 [&](std::string_view what) { reportHandlerFailure(owner, handler, what); });
  }

  std::uint32_t handlerFailures() const { return handlerFailures_; }
  const std::string& lastHandlerFailure() const { return lastHandlerFailure_; }

 private:
  struct Slot {
    AdOwner owner;
    std::uint32_t id = 0;
    bool live = true;
    AnyHandler handler;
  };

  template <class Handler, class... Args>
  void dispatch(AdEvent event, const Args&... args);
  void settle();
  void reportHandlerFailure(const AdOwner& owner, std::string_view handler,
                            std::string_view what) noexcept;

  std::array<std::vector<Slot>, kAdEventCount> slots_;
  std::vector<std::pair<AdEvent, Slot>> joining_;  // subscribed while delivering
  std::uint32_t nextId_ = 1;
  int delivering_ = 0;
  bool hasDeadSlots_ = false;
  std::uint32_t handlerFailures_ = 0;
  std::string lastHandlerFailure_;
};

}  // namespace qv
