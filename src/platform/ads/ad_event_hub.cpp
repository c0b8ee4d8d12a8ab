/*
 * Keeps one list of handler slots per event and runs each list in subscription order. During a
 * delivery the lists keep their shape: new slots wait in joining_, and a removal only clears a
 * slot's live flag. Removals and deliveries both finish in settle(), which applies these pending
 * changes once no delivery is running.
 */
#include "platform/ads/ad_event_hub.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/callback_guard.h"
#include "platform/core/check.h"
#include "platform/core/component.h"

namespace qv {

namespace {

std::size_t indexOf(AdEvent event) {
  return static_cast<std::size_t>(event);
}

}  // namespace

Subscription AdEventHub::add(AdOwner owner, AdEvent event, AnyHandler handler) {
  const Subscription subscription{nextId_++, event};
  Slot slot{owner, subscription.id, true, std::move(handler)};
  if (delivering_ > 0) {
    joining_.emplace_back(event, std::move(slot));
  } else {
    slots_[indexOf(event)].push_back(std::move(slot));
  }
  return subscription;
}

void AdEventHub::remove(Subscription subscription) {
  for (Slot& slot : slots_[indexOf(subscription.event)]) {
    if (slot.id == subscription.id) slot.live = false;
  }
  // A handler can cancel a subscription made earlier in the same delivery, which is still waiting
  // here; without this pass it would join the list afterwards.
  for (auto& [event, slot] : joining_) {
    if (slot.id == subscription.id) slot.live = false;
  }
  hasDeadSlots_ = true;
  settle();
}

void AdEventHub::removeAll(AdOwner owner) {
  for (auto& list : slots_) {
    for (Slot& slot : list) {
      if (slot.owner == owner) slot.live = false;
    }
  }
  for (auto& [event, slot] : joining_) {
    if (slot.owner == owner) slot.live = false;
  }
  hasDeadSlots_ = true;
  settle();
}

std::size_t AdEventHub::handlerCount(AdEvent event) const {
  const auto& list = slots_[indexOf(event)];
  // Slots removed during a delivery stay in the list until settle() runs, so the list's size could
  // count too many.
  std::size_t live = static_cast<std::size_t>(
      std::count_if(list.begin(), list.end(), [](const Slot& slot) { return slot.live; }));
  for (const auto& [joiningEvent, slot] : joining_) {
    if (joiningEvent == event && slot.live) ++live;
  }
  return live;
}

void AdEventHub::deliver(AdEvent event, std::string_view adUnitId, const AdInfo& info) {
  dispatch<AdInfoHandler>(event, adUnitId, info);
}

void AdEventHub::deliver(AdEvent event, std::string_view adUnitId, const ErrorInfo& error) {
  dispatch<AdErrorHandler>(event, adUnitId, error);
}

void AdEventHub::deliver(AdEvent event, std::string_view adUnitId, const Reward& reward,
                         const AdInfo& info) {
  dispatch<AdRewardHandler>(event, adUnitId, reward, info);
}

template <class Handler, class... Args>
void AdEventHub::dispatch(AdEvent event, const Args&... args) {
  auto& list = slots_[indexOf(event)];
  ++delivering_;
  // New subscriptions wait in joining_, so the list neither grows nor moves under the handlers.
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Tested at each slot's turn, so a handler removed by an earlier one in this pass does not
    // run.
    if (!list[i].live) continue;
    Handler* handler = std::get_if<Handler>(&list[i].handler);
    QV_CHECK(handler != nullptr, "an ad event's handlers take that event's details");
    if (!*handler) continue;
    guardHandler(list[i].owner, kAdEvents[indexOf(event)].name, [&] { (*handler)(args...); });
  }
  // guardHandler() lets no exception out, so a throwing handler still reaches this line; a count
  // stuck above zero would keep settle() from ever working.
  --delivering_;
  settle();
}

void AdEventHub::reportHandlerFailure(const AdOwner& owner, std::string_view handler,
                                      std::string_view what) noexcept {
  const std::string callback = "the " + std::string(handler) + " handler";
  // The component can be gone by now, or the owner may never have had one; the report then names
  // the owner's id.
  if (const Component* component = owner.component.get()) {
    reportEscapedException(*component, callback, what);
  } else {
    reportEscapedException("ad subscriber " + std::to_string(owner.id), callback, what);
  }
  ++handlerFailures_;
  lastHandlerFailure_ = what;
}

void AdEventHub::settle() {
  // Deliveries can nest: an inner one raises delivering_ from 1 to 2 and comes back to 1, so its
  // settle() stops here and the outer loop's list stays intact.
  if (delivering_ > 0) return;
  if (hasDeadSlots_) {
    for (auto& list : slots_) {
      std::erase_if(list, [](const Slot& slot) { return !slot.live; });
    }
    hasDeadSlots_ = false;
  }
  for (auto& [event, slot] : joining_) {
    if (slot.live) slots_[indexOf(event)].push_back(std::move(slot));
  }
  joining_.clear();
}

}  // namespace qv
