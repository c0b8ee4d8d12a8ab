#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_mediation.h"
#include "platform/ads/ad_network_config.h"
#include "platform/ads/random_stream.h"

namespace qv {

// What the console can force on one format of the simulated network.
enum class ScriptState : std::uint8_t {
  Ready,        // loads succeed from now on, each answered in the frame after its request;
                // a load already in flight is answered in the next frame too
  NoFill,       // loads fail from now on, the same way
  DisplayFail,  // the next show of this format fails
  Close,        // the ad of this format on screen closes
};

inline constexpr std::array<std::string_view, 4> kScriptStateNames = {"ready", "nofill",
                                                                      "displayfail", "close"};

constexpr std::optional<ScriptState> scriptStateNamed(std::string_view name) {
  for (std::size_t i = 0; i < kScriptStateNames.size(); ++i) {
    if (kScriptStateNames[i] == name) return static_cast<ScriptState>(i);
  }
  return std::nullopt;
}

// The full-screen ad on screen: a modal overlay over the game.
struct ShownAd {
  AdFormat format;
  std::string_view adUnitId;
  double since_s;
};

struct BannerView {
  BannerPosition position;
  glm::vec4 background;
  bool shown;   // the banner's strip is on screen in its background colour
  bool filled;  // an ad has loaded into it
};

struct MRecView {
  MRecPosition position;
  bool shown;
  bool filled;
};

// A created banner or medium rectangle, as whoever draws the screen sees it.
struct PlacementView {
  AdFormat format;  // Banner or MRec
  std::string_view adUnitId;
  BannerPosition bannerPosition;
  MRecPosition mrecPosition;
  glm::vec4 background;  // banners: the strip's colour
  bool shown;
  bool filled;
};

// An ad network that runs in the process, with the habits of a real one: loads take time and
// often find nothing, shows sometimes fail, banners refresh, and everything is answered through
// queued events. Given the same seed and the same calls at the same times, it answers the same.
//
// Its clock is the now_s of the latest pump: a load requested between two pumps counts its
// latency from the earlier one, and an ad shown then is up since then.
//
// A rewarded video earns its reward (reward received, just before hidden) when it closes after
// being up for the format's rewardAfter_s or longer.
class SimulatedAdNetwork final : public AdMediation {
 public:
  // Out-of-range values (see adNetworkConfigProblem) are brought into range.
  explicit SimulatedAdNetwork(AdNetworkConfig config);

  std::optional<std::string> setSdkKey(std::string key) override;
  void initialize() override;
  void onInitialized(std::function<void()> handler) override;

  void createBanner(std::string_view adUnitId, BannerPosition position) override;
  void setBannerBackgroundColor(std::string_view adUnitId, glm::vec4 color) override;
  void showBanner(std::string_view adUnitId) override;
  void hideBanner(std::string_view adUnitId) override;

  void createMRec(std::string_view adUnitId, MRecPosition position) override;
  void showMRec(std::string_view adUnitId) override;
  void hideMRec(std::string_view adUnitId) override;

  void loadInterstitial(std::string_view adUnitId) override;
  bool isInterstitialReady(std::string_view adUnitId) const override;
  void showInterstitial(std::string_view adUnitId) override;

  void loadRewardedAd(std::string_view adUnitId) override;
  bool isRewardedAdReady(std::string_view adUnitId) const override;
  void showRewardedAd(std::string_view adUnitId) override;

  void setLevelsEnded(std::int32_t count) override;
  void pump(double now_s) override;

  bool initialized() const { return initialized_; }

  // The overlay: which ad is up, whether its close control is there yet, and the player's
  // taps on it. closeShown() closes it whether or not the control is there (the console and the
  // back key do not wait for it).
  std::optional<ShownAd> showing() const;
  bool closable(double now_s) const;
  void closeShown();
  // A tap on the ad itself: the overlay's ad, or a shown and filled banner or medium rectangle
  // (which opens its page and comes back: clicked, expanded, collapsed).
  void click(AdFormat format, std::string_view adUnitId);

  std::optional<BannerView> bannerView(std::string_view adUnitId) const;
  std::optional<MRecView> mrecView(std::string_view adUnitId) const;
  bool bannerVisible(std::string_view adUnitId) const;
  bool mrecVisible(std::string_view adUnitId) const;
  // Whether an ad of this format is on screen: the overlay's, or any shown banner or medium
  // rectangle of any unit.
  bool formatShowing(AdFormat format) const;
  // Takes every medium rectangle off the screen. A medium rectangle lives inside its screen's
  // panel, so it ends when the screen that showed it unloads; banners outlive scenes.
  void hideAllMRecs();
  // Every created banner and medium rectangle, in creation order; allocates nothing.
  template <class F>
  void forEachPlacement(F&& visit) const;

  // The network's clock (the latest pump) and its settings, for drawing the overlay's countdown.
  double now_s() const { return clock_s_; }
  const AdNetworkConfig& config() const { return config_; }

  void script(AdFormat format, ScriptState state);
  // Loads the game asked for since the last reset; creating a banner or medium rectangle is a
  // request, the network's own refreshes are not.
  int loadsRequested(AdFormat format) const;
  void resetLoadCounts();

 private:
  enum class Fill : std::uint8_t { Empty, Loading, Ready };
  enum class Outcome : std::uint8_t { Filled, NoFill, InvalidKey };

  struct Unit {
    std::string id;
    AdFormat format;
    AdInfo info;
    Fill fill = Fill::Empty;
    Outcome outcome = Outcome::NoFill;  // of the load in flight
    bool hasCreative = false;           // banners keep their ad through a failed refresh
    bool created = false;
    bool shown = false;
    bool impressionPaid = false;
    BannerPosition bannerPosition = BannerPosition::TopCenter;
    MRecPosition mrecPosition = MRecPosition::Centered;
    glm::vec4 background{0.0f};
  };

  enum class Step : std::uint8_t { FinishInit, ResolveLoad, Notify };

  struct Queued {
    double due_s;
    std::uint64_t order;
    Step step;
    AdEventKind kind;
    AdError error;
    std::uint32_t unit;
  };

  struct Overlay {
    std::uint32_t unit;
    double since_s;
  };

  struct FormatState {
    RandomStream random;
    std::optional<Outcome> scripted;
    bool failNextShow = false;
    int loadsRequested = 0;
  };

  static constexpr std::uint32_t kNoUnit = ~std::uint32_t{0};

  std::uint32_t indexOf(AdFormat format, std::string_view adUnitId) const;
  Unit* find(AdFormat format, std::string_view adUnitId);
  const Unit* find(AdFormat format, std::string_view adUnitId) const;
  std::uint32_t unitFor(AdFormat format, std::string_view adUnitId);
  FormatState& stateOf(AdFormat format) { return formats_[static_cast<std::size_t>(format)]; }
  const AdFormatConfig& configOf(AdFormat format) const { return config_[format]; }

  void requestLoad(AdFormat format, std::string_view adUnitId);
  void startLoad(std::uint32_t unit, double after_s);
  void show(AdFormat format, std::string_view adUnitId);
  void createPlaced(AdFormat format, std::string_view adUnitId);
  void setPlacedShown(AdFormat format, std::string_view adUnitId, bool shown);

  void queue(Step step, double due_s, std::uint32_t unit, AdEventKind kind = AdEventKind::Loaded,
             AdError error = AdError::NoFill);
  void notify(std::uint32_t unit, AdEventKind kind, AdError error = AdError::NoFill);
  void apply(const Queued& entry);
  void resolveLoad(std::uint32_t unit);
  // The frequency cap holds interstitials back now.
  bool interstitialCapped() const;
  void deliver(Unit& unit, AdEventKind kind, AdError error);

  AdNetworkConfig config_;
  std::array<FormatState, kAdFormatCount> formats_;
  std::deque<Unit> units_;  // a deque keeps references stable while handlers add units
  std::vector<Queued> queue_;
  std::vector<Queued> due_;
  std::uint64_t nextOrder_ = 0;
  double clock_s_ = 0.0;
  bool pumping_ = false;

  bool keyValid_ = false;  // the key itself is not kept: nothing here may leak it
  bool initialized_ = false;
  bool initPending_ = false;
  std::function<void()> initHandler_;

  std::int32_t levelsEnded_ = 0;
  std::optional<double> lastInterstitial_s_;  // when the last interstitial went up

  std::optional<Overlay> overlay_;
  Reward reward_;
  std::array<ErrorInfo, 4> errors_;
};

template <class F>
void SimulatedAdNetwork::forEachPlacement(F&& visit) const {
  for (const Unit& unit : units_) {
    if (!unit.created || (unit.format != AdFormat::Banner && unit.format != AdFormat::MRec))
      continue;
    visit(PlacementView{unit.format, unit.id, unit.bannerPosition, unit.mrecPosition,
                        unit.background, unit.shown, unit.hasCreative});
  }
}

}  // namespace qv
