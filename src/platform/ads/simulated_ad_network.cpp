/*
 * Calls from the game change per-unit state and append timed entries to one queue; pump() takes
 * out the due ones, and handlers run only from there. Times are measured on clock_s_, which only
 * pump() advances. A full-screen unit goes from Empty to Loading to Ready, and showing it empties
 * it again, so each show needs a new load. A placed unit (banner or medium rectangle) returns to
 * Empty after each load and, given a refresh period, starts the next load itself. The SDK key has
 * to be set before the first load, because startLoad() fixes a load's outcome when it is
 * requested.
 */
#include "platform/ads/simulated_ad_network.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "platform/ads/sdk_key.h"

namespace qv {

namespace {

// Space reserved up front, not a limit: a 65th entry makes the vector grow.
constexpr std::size_t kQueueCapacity = 64;

// NaN needs its own test because std::clamp would hand it back: each comparison with NaN is false.
double inRange(double value, double low, double high) {
  if (std::isnan(value)) return low;
  return std::clamp(value, low, high);
}

// The minimum latency is settled before the maximum because it is the maximum's lower bound: a
// minimum of 3 s with a maximum of 1 s gives 3 s for both.
AdNetworkConfig inRange(AdNetworkConfig config) {
  constexpr double kNoLimit = INFINITY;
  config.initLatency_s = inRange(config.initLatency_s, 0, kNoLimit);
  config.interstitialCap.firstAfterLevels = std::max(0, config.interstitialCap.firstAfterLevels);
  config.interstitialCap.minInterval_s = inRange(config.interstitialCap.minInterval_s, 0, kNoLimit);
  for (AdFormatConfig& f : config.formats) {
    f.fillRate = inRange(f.fillRate, 0, 1);
    f.minLatency_s = inRange(f.minLatency_s, 0, kNoLimit);
    f.maxLatency_s = inRange(f.maxLatency_s, f.minLatency_s, kNoLimit);
    f.displayFailureRate = inRange(f.displayFailureRate, 0, 1);
    f.closeDelay_s = inRange(f.closeDelay_s, 0, kNoLimit);
    f.rewardAfter_s = inRange(f.rewardAfter_s, 0, kNoLimit);
    f.refresh_s = inRange(f.refresh_s, 0, kNoLimit);
    f.revenue = inRange(f.revenue, 0, kNoLimit);
  }
  return config;
}

// Each format draws from its own stream, so banner refreshes do not change which interstitial
// loads fill.
std::uint64_t streamSeed(std::uint64_t seed, std::size_t format) {
  // The + 1 keeps the first format, whose index is 0, from using the bare seed. The multiplication
  // may wrap, which is well defined for unsigned values.
  return seed ^ (0xD1B54A32D192ED03ull * (format + 1));
}

// The slots follow the order in which the constructor fills errors_, so a new error has to be
// added in both places.
constexpr std::size_t errorSlot(AdError error) {
  switch (error) {
    case AdError::NoFill:
      return 0;
    case AdError::InvalidSdkKey:
      return 1;
    case AdError::AlreadyShowing:
      return 2;
    case AdError::DisplayFailed:
      return 3;
  }
  return 0;
}

}  // namespace

// The body reads config_.seed, so the streams are seeded only after the settings have been brought
// into range.
SimulatedAdNetwork::SimulatedAdNetwork(AdNetworkConfig config)
    : config_(inRange(std::move(config))),
      reward_{"reward", 1},
      errors_{ErrorInfo{static_cast<int>(AdError::NoFill), "no ad to show"},
              ErrorInfo{static_cast<int>(AdError::InvalidSdkKey),
                        "the SDK key is missing or malformed"},
              ErrorInfo{static_cast<int>(AdError::AlreadyShowing),
                        "another full-screen ad is on screen"},
              ErrorInfo{static_cast<int>(AdError::DisplayFailed), "the ad failed to display"}} {
  for (std::size_t i = 0; i < kAdFormatCount; ++i) {
    formats_[i].random = RandomStream(streamSeed(config_.seed, i));
  }
  queue_.reserve(kQueueCapacity);
  due_.reserve(kQueueCapacity);
}

// A malformed key also cancels a good one given earlier: loads started from then on end as
// InvalidKey, while those in flight keep the outcome they already have.
std::optional<std::string> SimulatedAdNetwork::setSdkKey(std::string key) {
  std::optional<std::string> problem = sdkKeyProblem(key);
  keyValid_ = !problem;
  return problem;
}

void SimulatedAdNetwork::initialize() {
  // Without a usable key the SDK never reports itself ready; its loads say why.
  if (!keyValid_ || initPending_) return;
  initPending_ = true;
  // The latency applies only to the first start: with 1.5 s at clock 2.0 the entry is due at 3.5.
  // A call after that is due at once, so the handler runs again in the next pump.
  queue(Step::FinishInit, clock_s_ + (initialized_ ? 0.0 : config_.initLatency_s), kNoUnit);
}

// Holds one handler, and a new one replaces it. If set after initialization has finished, it is
// not called until initialize() is called again.
void SimulatedAdNetwork::onInitialized(std::function<void()> handler) {
  initHandler_ = std::move(handler);
}

void SimulatedAdNetwork::createBanner(std::string_view adUnitId, BannerPosition position) {
  createPlaced(AdFormat::Banner, adUnitId);
  // find() cannot return null here, since createPlaced() has just added the unit if it was new.
  // Creating an existing banner again moves it.
  find(AdFormat::Banner, adUnitId)->bannerPosition = position;
}

// A colour set before createBanner() is dropped, not remembered.
void SimulatedAdNetwork::setBannerBackgroundColor(std::string_view adUnitId, glm::vec4 color) {
  if (Unit* unit = find(AdFormat::Banner, adUnitId); unit != nullptr && unit->created) {
    unit->background = color;
  }
}

void SimulatedAdNetwork::showBanner(std::string_view adUnitId) {
  setPlacedShown(AdFormat::Banner, adUnitId, true);
}

void SimulatedAdNetwork::hideBanner(std::string_view adUnitId) {
  setPlacedShown(AdFormat::Banner, adUnitId, false);
}

void SimulatedAdNetwork::createMRec(std::string_view adUnitId, MRecPosition position) {
  createPlaced(AdFormat::MRec, adUnitId);
  find(AdFormat::MRec, adUnitId)->mrecPosition = position;
}

void SimulatedAdNetwork::showMRec(std::string_view adUnitId) {
  setPlacedShown(AdFormat::MRec, adUnitId, true);
}

void SimulatedAdNetwork::hideMRec(std::string_view adUnitId) {
  setPlacedShown(AdFormat::MRec, adUnitId, false);
}

void SimulatedAdNetwork::loadInterstitial(std::string_view adUnitId) {
  requestLoad(AdFormat::Interstitial, adUnitId);
}

// An ad that filled before the cap closed (another unit's, loaded earlier) waits it out too.
bool SimulatedAdNetwork::isInterstitialReady(std::string_view adUnitId) const {
  const Unit* unit = find(AdFormat::Interstitial, adUnitId);
  return unit != nullptr && unit->fill == Fill::Ready && !interstitialCapped();
}

void SimulatedAdNetwork::showInterstitial(std::string_view adUnitId) {
  show(AdFormat::Interstitial, adUnitId);
}

void SimulatedAdNetwork::loadRewardedAd(std::string_view adUnitId) {
  requestLoad(AdFormat::Rewarded, adUnitId);
}

bool SimulatedAdNetwork::isRewardedAdReady(std::string_view adUnitId) const {
  const Unit* unit = find(AdFormat::Rewarded, adUnitId);
  return unit != nullptr && unit->fill == Fill::Ready;
}

void SimulatedAdNetwork::showRewardedAd(std::string_view adUnitId) {
  show(AdFormat::Rewarded, adUnitId);
}

void SimulatedAdNetwork::setLevelsEnded(std::int32_t count) {
  levelsEnded_ = count;
}

// With firstAfterLevels 3, two ended levels still hold ads back. With minInterval_s 60 and the
// last ad shown at 100, clock 159 is capped and 160 is not. Until one interstitial has gone up,
// only the level count matters.
bool SimulatedAdNetwork::interstitialCapped() const {
  const AdFrequencyCap& cap = config_.interstitialCap;
  if (levelsEnded_ < cap.firstAfterLevels) return true;
  return lastInterstitial_s_ && clock_s_ - *lastInterstitial_s_ < cap.minInterval_s;
}

void SimulatedAdNetwork::pump(double now_s) {
  // A handler may call pump() itself; returning here keeps the nested call from rewriting due_
  // while the loop below walks it.
  if (pumping_) return;
  pumping_ = true;
  // The clock never runs backwards, even if the caller passes an earlier time.
  clock_s_ = std::max(clock_s_, now_s);

  // What handlers queue while this pump delivers waits for the next one, so a handler that
  // reloads on failure cannot spin within a frame.
  const std::uint64_t cutoff = nextOrder_;
  const auto isDue = [&](const Queued& entry) {
    return entry.due_s <= clock_s_ && entry.order < cutoff;
  };
  // Due entries move to their own vector before any is applied, because handlers append to queue_
  // and could reallocate it during the loop.
  due_.clear();
  std::copy_if(queue_.begin(), queue_.end(), std::back_inserter(due_), isDue);
  std::erase_if(queue_, isDue);
  // Entries run by due time, not by when they were queued: loads due at 4.7 and 4.2 are answered
  // 4.2 first by a pump at 5. Equal times fall back to queue order, which keeps Displayed ahead of
  // RevenuePaid.
  std::sort(due_.begin(), due_.end(), [](const Queued& a, const Queued& b) {
    return a.due_s != b.due_s ? a.due_s < b.due_s : a.order < b.order;
  });
  for (const Queued& entry : due_) apply(entry);
  pumping_ = false;
}

// The returned adUnitId is a view into the unit's own string. Units are never removed, so it stays
// good for as long as the network lives.
std::optional<ShownAd> SimulatedAdNetwork::showing() const {
  if (!overlay_) return std::nullopt;
  const Unit& unit = units_[overlay_->unit];
  return ShownAd{unit.format, unit.id, overlay_->since_s};
}

// Compares with the caller's now_s, which may be ahead of the last pump. With closeDelay_s 5, an
// ad up since 12 is closable from 17 on.
bool SimulatedAdNetwork::closable(double now_s) const {
  return overlay_ &&
         now_s - overlay_->since_s >= configOf(units_[overlay_->unit].format).closeDelay_s;
}

void SimulatedAdNetwork::closeShown() {
  if (!overlay_) return;
  // Copied before the reset because the unit and start time are still needed. The overlay is gone
  // at once, so another ad can be shown before the Hidden handlers have run.
  const Overlay closing = *overlay_;
  overlay_.reset();
  const Unit& unit = units_[closing.unit];
  // Measured to the latest pump: with rewardAfter_s 30, an ad up since 10 earns nothing if closed
  // at clock 39 and earns its reward at 40.
  if (unit.format == AdFormat::Rewarded &&
      clock_s_ - closing.since_s >= configOf(unit.format).rewardAfter_s) {
    notify(closing.unit, AdEventKind::RewardReceived);
  }
  notify(closing.unit, AdEventKind::Hidden);
}

// A full-screen click counts only if both format and unit match the overlay; a placed ad has to be
// created, shown and filled. Other clicks raise no event.
void SimulatedAdNetwork::click(AdFormat format, std::string_view adUnitId) {
  if (isFullScreen(format)) {
    if (overlay_ && units_[overlay_->unit].format == format &&
        units_[overlay_->unit].id == adUnitId) {
      notify(overlay_->unit, AdEventKind::Clicked);
    }
    return;
  }
  const std::uint32_t index = indexOf(format, adUnitId);
  if (index == kNoUnit) return;
  const Unit& unit = units_[index];
  if (!unit.created || !unit.shown || !unit.hasCreative) return;
  notify(index, AdEventKind::Clicked);
  notify(index, AdEventKind::Expanded);
  notify(index, AdEventKind::Collapsed);
}

std::optional<BannerView> SimulatedAdNetwork::bannerView(std::string_view adUnitId) const {
  const Unit* unit = find(AdFormat::Banner, adUnitId);
  if (unit == nullptr || !unit->created) return std::nullopt;
  return BannerView{unit->bannerPosition, unit->background, unit->shown, unit->hasCreative};
}

std::optional<MRecView> SimulatedAdNetwork::mrecView(std::string_view adUnitId) const {
  const Unit* unit = find(AdFormat::MRec, adUnitId);
  if (unit == nullptr || !unit->created) return std::nullopt;
  return MRecView{unit->mrecPosition, unit->shown, unit->hasCreative};
}

// True for a shown banner even before an ad has filled it, as the strip itself is on screen.
bool SimulatedAdNetwork::bannerVisible(std::string_view adUnitId) const {
  const auto view = bannerView(adUnitId);
  return view && view->shown;
}

bool SimulatedAdNetwork::mrecVisible(std::string_view adUnitId) const {
  const auto view = mrecView(adUnitId);
  return view && view->shown;
}

bool SimulatedAdNetwork::formatShowing(AdFormat format) const {
  if (isFullScreen(format)) return overlay_ && units_[overlay_->unit].format == format;
  for (const Unit& unit : units_) {
    if (unit.format == format && unit.created && unit.shown) return true;
  }
  return false;
}

// Only takes them off the screen: no event is raised, and their creatives and refreshes carry on,
// so showMRec() can bring one back.
void SimulatedAdNetwork::hideAllMRecs() {
  for (Unit& unit : units_) {
    if (unit.format == AdFormat::MRec) unit.shown = false;
  }
}

void SimulatedAdNetwork::script(AdFormat format, ScriptState state) {
  FormatState& scripted = stateOf(format);
  switch (state) {
    case ScriptState::Ready:
    case ScriptState::NoFill: {
      // Stays in force for later loads of this format until the other of these two states is
      // scripted.
      scripted.scripted = state == ScriptState::Ready ? Outcome::Filled : Outcome::NoFill;
      // A banner's pending refresh counts as a load in flight and is answered now as well.
      for (Queued& entry : queue_) {
        if (entry.step != Step::ResolveLoad) continue;
        Unit& unit = units_[entry.unit];
        if (unit.format != format) continue;
        // A load requested without a valid key keeps that failure, whatever the script says.
        if (unit.outcome != Outcome::InvalidKey) unit.outcome = *scripted.scripted;
        // Taking the minimum pulls a later answer forward without postponing one that is already
        // overdue.
        entry.due_s = std::min(entry.due_s, clock_s_);
      }
      break;
    }
    case ScriptState::DisplayFail:
      // Used up by the next show() that finds a ready, uncapped ad, even if that show fails for
      // another reason.
      scripted.failNextShow = true;
      break;
    case ScriptState::Close:
      if (overlay_ && units_[overlay_->unit].format == format) closeShown();
      break;
  }
}

int SimulatedAdNetwork::loadsRequested(AdFormat format) const {
  return formats_[static_cast<std::size_t>(format)].loadsRequested;
}

void SimulatedAdNetwork::resetLoadCounts() {
  for (FormatState& format : formats_) format.loadsRequested = 0;
}

// The format is part of the identity: the same id used for a banner and an interstitial makes two
// units.
std::uint32_t SimulatedAdNetwork::indexOf(AdFormat format, std::string_view adUnitId) const {
  for (std::uint32_t i = 0; i < units_.size(); ++i) {
    if (units_[i].format == format && units_[i].id == adUnitId) return i;
  }
  return kNoUnit;
}

// The pointer survives later additions, because appending to a deque does not move its elements.
SimulatedAdNetwork::Unit* SimulatedAdNetwork::find(AdFormat format, std::string_view adUnitId) {
  const std::uint32_t index = indexOf(format, adUnitId);
  return index == kNoUnit ? nullptr : &units_[index];
}

const SimulatedAdNetwork::Unit* SimulatedAdNetwork::find(AdFormat format,
                                                         std::string_view adUnitId) const {
  const std::uint32_t index = indexOf(format, adUnitId);
  return index == kNoUnit ? nullptr : &units_[index];
}

std::uint32_t SimulatedAdNetwork::unitFor(AdFormat format, std::string_view adUnitId) {
  if (const std::uint32_t index = indexOf(format, adUnitId); index != kNoUnit) return index;
  Unit& unit = units_.emplace_back();
  unit.id = adUnitId;
  unit.format = format;
  unit.info = AdInfo{unit.id, "Simulated", "", 0.0};
  return static_cast<std::uint32_t>(units_.size() - 1);
}

// Each request is counted, but a unit that is Loading or Ready starts nothing new, so asking again
// while an ad is ready brings no second Loaded event.
void SimulatedAdNetwork::requestLoad(AdFormat format, std::string_view adUnitId) {
  const std::uint32_t index = unitFor(format, adUnitId);
  ++stateOf(format).loadsRequested;
  if (units_[index].fill == Fill::Empty) startLoad(index, 0.0);
}

void SimulatedAdNetwork::startLoad(std::uint32_t index, double after_s) {
  Unit& unit = units_[index];
  FormatState& state = stateOf(unit.format);
  const AdFormatConfig& config = configOf(unit.format);
  // Both draws are made whatever decides the outcome, so a script does not shift the stream.
  double latency_s = state.random.between(config.minLatency_s, config.maxLatency_s);
  const bool fills = state.random.unit() < config.fillRate;
  // The key outranks a script, so a scripted Ready cannot fill a load made without a valid key.
  if (!keyValid_) {
    unit.outcome = Outcome::InvalidKey;
  } else if (state.scripted) {
    unit.outcome = *state.scripted;
    // Only the random latency is dropped; a refresh still waits out after_s.
    latency_s = 0.0;
  } else {
    unit.outcome = fills ? Outcome::Filled : Outcome::NoFill;
  }
  unit.fill = Fill::Loading;
  // A refresh started at clock 100 with after_s 30 and a latency of 0.5 is due at 130.5.
  queue(Step::ResolveLoad, clock_s_ + after_s + latency_s, index);
}

void SimulatedAdNetwork::show(AdFormat format, std::string_view adUnitId) {
  const std::uint32_t index = indexOf(format, adUnitId);
  // A show without a ready ad, or under the cap, ends silently: no DisplayFailed is sent and a
  // capped ad stays ready.
  if (index == kNoUnit || units_[index].fill != Fill::Ready) return;
  if (format == AdFormat::Interstitial && interstitialCapped()) return;
  // The ad is spent before the outcome is known, so a failed show also needs a fresh load.
  units_[index].fill = Fill::Empty;
  FormatState& state = stateOf(format);
  const bool drawnFailure = state.random.unit() < configOf(format).displayFailureRate;
  const bool scriptedFailure = std::exchange(state.failNextShow, false);
  if (overlay_) {
    notify(index, AdEventKind::DisplayFailed, AdError::AlreadyShowing);
  } else if (drawnFailure || scriptedFailure) {
    notify(index, AdEventKind::DisplayFailed, AdError::DisplayFailed);
  } else {
    overlay_ = Overlay{index, clock_s_};
    // Only an ad that really went up starts the interval; a failed show leaves the cap as it was.
    if (format == AdFormat::Interstitial) lastInterstitial_s_ = clock_s_;
    notify(index, AdEventKind::Displayed);
    notify(index, AdEventKind::RevenuePaid);
  }
}

void SimulatedAdNetwork::createPlaced(AdFormat format, std::string_view adUnitId) {
  const std::uint32_t index = unitFor(format, adUnitId);
  ++stateOf(format).loadsRequested;
  units_[index].created = true;
  // Creating a unit again while its load or refresh is pending counts as a request but does not
  // start a second load.
  if (units_[index].fill == Fill::Empty) startLoad(index, 0.0);
}

void SimulatedAdNetwork::setPlacedShown(AdFormat format, std::string_view adUnitId, bool shown) {
  const std::uint32_t index = indexOf(format, adUnitId);
  if (index == kNoUnit || !units_[index].created) return;
  Unit& unit = units_[index];
  unit.shown = shown;
  // Each creative pays once: hiding and showing it again adds nothing until resolveLoad() brings a
  // new one.
  if (unit.shown && unit.hasCreative && !unit.impressionPaid) {
    unit.impressionPaid = true;
    notify(index, AdEventKind::RevenuePaid);
  }
}

void SimulatedAdNetwork::queue(Step step, double due_s, std::uint32_t unit, AdEventKind kind,
                               AdError error) {
  // The growing order number breaks ties between equal due times and lets pump() tell entries
  // queued during its own run.
  queue_.push_back(Queued{due_s, nextOrder_++, step, kind, error, unit});
}

// Due immediately but delivered by a later pump, so handlers do not run inside the call that
// caused the event.
void SimulatedAdNetwork::notify(std::uint32_t unit, AdEventKind kind, AdError error) {
  queue(Step::Notify, clock_s_, unit, kind, error);
}

void SimulatedAdNetwork::apply(const Queued& entry) {
  switch (entry.step) {
    case Step::FinishInit:
      // Cleared before the handler runs, so a handler that calls initialize() again gets its entry
      // queued.
      initPending_ = false;
      initialized_ = true;
      if (!initHandler_) return;
      hub().guardHandler(AdOwner{}, "initialised", initHandler_);
      return;
    case Step::ResolveLoad:
      resolveLoad(entry.unit);
      return;
    case Step::Notify:
      deliver(units_[entry.unit], entry.kind, entry.error);
      return;
  }
}

void SimulatedAdNetwork::resolveLoad(std::uint32_t index) {
  Unit& unit = units_[index];
  if (unit.fill != Fill::Loading) return;
  const bool placed = !isFullScreen(unit.format);
  const AdFormatConfig& config = configOf(unit.format);
  // A placed ad is never "ready": it holds a creative or not, and keeps loading on its own.
  unit.fill = Fill::Empty;
  // The cap answers at the moment the load comes back, whatever filled it, a script included.
  if (unit.format == AdFormat::Interstitial && unit.outcome == Outcome::Filled &&
      interstitialCapped()) {
    unit.outcome = Outcome::NoFill;
  }
  if (unit.outcome == Outcome::Filled) {
    if (placed) {
      unit.hasCreative = true;
      // A new creative has not been paid for yet, even if it replaces one that had.
      unit.impressionPaid = false;
    } else {
      unit.fill = Fill::Ready;
    }
    unit.info.revenue = config.revenue;
    deliver(unit, AdEventKind::Loaded, AdError::NoFill);
    // Tested after the Loaded handlers, which may have shown or hidden the unit. If one called
    // showBanner(), setPlacedShown() has already marked the impression paid and it is not paid
    // twice.
    if (placed && unit.shown && unit.hasCreative && !unit.impressionPaid) {
      unit.impressionPaid = true;
      deliver(unit, AdEventKind::RevenuePaid, AdError::NoFill);
    }
  } else {
    deliver(unit, AdEventKind::LoadFailed,
            unit.outcome == Outcome::InvalidKey ? AdError::InvalidSdkKey : AdError::NoFill);
  }
  // Failed loads are retried this way too, and a refresh of 0 turns it off. Fill is tested again
  // because a handler may already have started a load, and a second would overlap it.
  if (placed && config.refresh_s > 0.0 && unit.fill == Fill::Empty) {
    startLoad(index, config.refresh_s);
  }
}

// The error is read only for the two failure kinds; other callers pass NoFill as a filler. If
// eventFor() has no event for the format and kind, nothing is sent.
void SimulatedAdNetwork::deliver(Unit& unit, AdEventKind kind, AdError error) {
  const std::optional<AdEvent> event = eventFor(unit.format, kind);
  if (!event) return;
  switch (kind) {
    case AdEventKind::LoadFailed:
    case AdEventKind::DisplayFailed:
      hub().deliver(*event, unit.id, errors_[errorSlot(error)]);
      return;
    case AdEventKind::RewardReceived:
      hub().deliver(*event, unit.id, reward_, unit.info);
      return;
    default:
      hub().deliver(*event, unit.id, unit.info);
      return;
  }
}

}  // namespace qv
