#include "screens/in_appurchase.h"

#include <array>
#include <optional>
#include <string_view>

#include "base/activation.h"
#include "base/coins.h"
#include "base/vocabulary.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/core/settings.h"
#include "platform/store/progress_store.h"
#include "platform/ui/widgets.h"

namespace qv {

namespace {

constexpr int32_t kVideoCoins = 1500;
constexpr float kVideoGrantDelay_s = 2.0f;

// The animals for sale, by character index. Index 0 is always owned.
struct CatalogueRow {
  int32_t price;         // coins
  std::string_view key;  // owned flag in the progress store
};
constexpr std::array<CatalogueRow, 4> kCatalogue = {{
    {0, {}},
    {1800, keys::kCar2},
    {3000, keys::kCar3},
    {4500, keys::kCar4},
}};

// What browsing does to one control: leave it, show it or hide it.
enum class Set : uint8_t { Keep, Show, Hide };

struct ControlsRow {
  Set unlock, play, next, back, price;
  bool setsPrice;  // Playerprice := the catalogue price, shown in PlayerpriceText
};

constexpr Set K = Set::Keep, S = Set::Show, H = Set::Hide;

// The controls after browsing onto an index, by step, index and owned flag (0 not owned,
// 1 owned). Index 0 is owned whatever its flag says. Index 3 sells like index 2 and, as the
// last animal, hides the next button; its price is always on show when it can be bought.
//                                                 unlock play next back price setsPrice
constexpr ControlsRow kAfterNext[4][2] = {
    {{H, S, S, H, H, false}, {H, S, S, H, H, false}},  // index 0
    {{S, H, K, S, S, true}, {K, S, K, S, H, false}},   // index 1: not owned, owned
    {{S, H, H, K, S, true}, {H, S, H, K, H, false}},   // index 2
    {{S, H, H, K, S, true}, {H, S, H, K, H, false}},   // index 3
};
constexpr ControlsRow kAfterBack[4][2] = {
    {{H, S, S, H, H, false}, {H, S, S, H, H, false}},  // index 0
    {{S, H, S, S, K, true}, {H, S, S, S, H, false}},   // index 1
    {{S, H, K, K, K, true}, {H, S, K, K, H, false}},   // index 2
    {{S, H, K, K, S, true}, {H, S, K, K, H, false}},   // index 3
};

void apply(Set s, const Ref<SceneObject>& control) {
  if (s != Set::Keep) setActive(control, s == Set::Show);
}

void showText(const Ref<Text>& text, int32_t value) {
  if (Text* t = text.get()) t->text = std::to_string(value);
}

}  // namespace

void InAppurchase::describe(FieldTableBuilder<InAppurchase>& t) {
  t.field("Player", &InAppurchase::Player, "animals on show, by character index")
      .field("Unlock", &InAppurchase::Unlock, "purchase confirmation panel")
      .field("Notenoughcoins", &InAppurchase::Notenoughcoins, "panel: no video available")
      .field("Watchvideo", &InAppurchase::Watchvideo, "panel: coins for a video")
      .field("MainCanvas", &InAppurchase::MainCanvas, "browsing controls")
      .field("Unlockbutton", &InAppurchase::Unlockbutton)
      .field("Playbutton", &InAppurchase::Playbutton)
      .field("Nextbutton", &InAppurchase::Nextbutton)
      .field("Backbutton", &InAppurchase::Backbutton)
      .field("Pricebutton", &InAppurchase::Pricebutton, "price display")
      .field("MrecPanel", &InAppurchase::MrecPanel, "shown with the medium rectangle")
      .field("newColor", &InAppurchase::newColor, "banner background")
      .field("TotalscoreText", &InAppurchase::TotalscoreText, "coin balance")
      .field("PlayerpriceText", &InAppurchase::PlayerpriceText, "price of the animal on show")
      .field("totalscore", &InAppurchase::totalscore, "coins")
      .field("Playerprice", &InAppurchase::Playerprice, "coins, the price last shown")
      .field("purchase2", &InAppurchase::purchase2, "index 1 owned: 1")
      .field("purchase3", &InAppurchase::purchase3, "index 2 owned: 1")
      .field("purchase4", &InAppurchase::purchase4, "index 3 owned: 1")
      .field("q", &InAppurchase::q, "index on show")
      .field("p", &InAppurchase::p, "value stored for a bought animal")
      .field("adUnitIdInterstitial", &InAppurchase::adUnitIdInterstitial,
             "empty: interstitial unit 2")
      .field("bannerAdUnitId", &InAppurchase::bannerAdUnitId, "empty: banner unit 2")
      .field("adUnitIdReward", &InAppurchase::adUnitIdReward, "empty: the rewarded unit")
      .field("MrecAdUnitId", &InAppurchase::MrecAdUnitId, "empty: the MREC unit")
      .field("retryAttemptInterstitial", &InAppurchase::retryAttemptInterstitial)
      .field("retryAttemptReward", &InAppurchase::retryAttemptReward)
      .field("Clicksound", &InAppurchase::Clicksound, "clip name")
      .field("audio", &InAppurchase::audio)
      .handler("NextPlayer", &InAppurchase::NextPlayer)
      .handler("BackPlayer", &InAppurchase::BackPlayer)
      .handler("Play", &InAppurchase::Play)
      .handler("UnLock", &InAppurchase::UnLock)
      .handler("UnLockCars", &InAppurchase::UnLockCars)
      .handler("No", &InAppurchase::No)
      .handler("WatchVideo", &InAppurchase::WatchVideo)
      .handler("NoWatchVideo", &InAppurchase::NoWatchVideo)
      .handler("Ok", &InAppurchase::Ok)
      .handler("Play_ButtonClickSound", &InAppurchase::Play_ButtonClickSound)
      .handler("LoadInterstitial", &InAppurchase::LoadInterstitial)
      .handler("LoadRewardedAd", &InAppurchase::LoadRewardedAd)
      .handler("ShowInterstitial", &InAppurchase::ShowInterstitial)
      .handler("HideMrecAds", &InAppurchase::HideMrecAds)
      .handler("OnInterstitialHiddenEvent", &InAppurchase::OnInterstitialHiddenEvent)
      .handler("OnRewardedAdHiddenEvent", &InAppurchase::OnRewardedAdHiddenEvent);
}

void InAppurchase::onCreate() {
  click_ = clipNamed(services(), Clicksound);
}

void InAppurchase::onStart() {
  count = 0;  // the shop always opens on the first animal, whatever was chosen before
  audio = object().getComponent<AudioSource>();
  if (AudioSource* source = audio.get()) source->volume = 1.0f;
  ProgressStore& store = *services().store;
  storeScore(store.getInt(keys::kTotalScore));
  purchase2 = store.getInt(keys::kCar2);
  purchase3 = store.getInt(keys::kCar3);
  // Index 3 reads its flag too, so an animal once bought is never offered for sale again.
  purchase4 = store.getInt(keys::kCar4);
  hide(Unlock);
  hide(Notenoughcoins);
  hide(Watchvideo);
  hide(Backbutton);
  hide(Unlockbutton);
  hideAll(Player);
  show(at(Player, 0));
  using F = AdPlacements::Format;
  ads_.start(*this,
             {&adUnitIdInterstitial, &bannerAdUnitId, &adUnitIdReward, &MrecAdUnitId,
              &retryAttemptInterstitial, &retryAttemptReward, &newColor, &MrecPanel},
             ad_units::kShop, {F::Banner, F::Interstitial, F::Rewarded, F::MRec},
             {[this] { OnInterstitialHiddenEvent(); }, [this] { OnRewardedAdHiddenEvent(); }});
}

void InAppurchase::Play_ButtonClickSound() {
  playClipAtPoint(services(), click_, transform().position());
}

// Every write of the coins goes through the store and is read back, so the balance on screen is
// always what a restart would find.
void InAppurchase::storeScore(int32_t coins) {
  ProgressStore& store = *services().store;
  store.setInt(keys::kTotalScore, coins);
  totalscore = store.getInt(keys::kTotalScore);
  showText(TotalscoreText, totalscore);
}

int32_t* InAppurchase::ownedFlag(int index) {
  switch (index) {
    case 1:
      return &purchase2;
    case 2:
      return &purchase3;
    case 3:
      return &purchase4;
    default:
      return nullptr;
  }
}

void InAppurchase::NextPlayer() {
  Play_ButtonClickSound();
  browse(Step::Next);
}

void InAppurchase::BackPlayer() {
  Play_ButtonClickSound();
  browse(Step::Back);
}

void InAppurchase::browse(Step step) {
  const bool moves = step == Step::Next ? q < lastIndex() : q > 0;
  if (moves) {
    hide(at(Player, q));
    const int32_t by = step == Step::Next ? 1 : -1;
    q += by;
    count += by;
    show(at(Player, q));
  }
  setControls(step);
}

void InAppurchase::setControls(Step step) {
  if (q < 0 || q >= static_cast<int>(kCatalogue.size())) return;
  int owned = 1;
  if (const int32_t* flag = ownedFlag(q)) {
    if (*flag != 0 && *flag != 1) return;  // a flag the shop never writes: leave everything
    owned = *flag;
  }
  const ControlsRow& row = (step == Step::Next ? kAfterNext : kAfterBack)[q][owned];
  apply(row.unlock, Unlockbutton);
  apply(row.play, Playbutton);
  apply(row.next, Nextbutton);
  apply(row.back, Backbutton);
  apply(row.price, Pricebutton);
  if (row.setsPrice) {
    Playerprice = kCatalogue[static_cast<size_t>(q)].price;
    showText(PlayerpriceText, Playerprice);
  }
}

void InAppurchase::Play() {
  Play_ButtonClickSound();
  if (ads_.gate(b, kPlay)) return;
  // Without an interstitial the banner stays up into level selection, and none is requested.
  services().loadScene(std::string(scenes::kLevelSelection));
}

void InAppurchase::UnLock() {
  Play_ButtonClickSound();
  if (ads_.gate(b, kUnLock)) return;
  unlockStep();
  ads_.loadInterstitial();
}

void InAppurchase::unlockStep() {
  if (ownedFlag(q) && totalscore >= Playerprice) {
    show(Unlock);
  } else {
    show(Watchvideo);
  }
  hide(MainCanvas);
  hide(Nextbutton);
  hide(Backbutton);
  ads_.showMrec();
}

// Coins equal to the price buy: the same test that opened the confirmation.
void InAppurchase::UnLockCars() {
  Play_ButtonClickSound();
  if (int32_t* flag = ownedFlag(q); flag && totalscore >= Playerprice) {
    ProgressStore& store = *services().store;
    const std::string_view key = kCatalogue[static_cast<size_t>(q)].key;
    store.setInt(key, p);
    storeScore(addCoins(totalscore, -int64_t{Playerprice}));
    *flag = store.getInt(key);
    show(Playbutton);
    hide(Unlockbutton);
    hide(Unlock);
  }
  storeScore(totalscore);
  show(MainCanvas);
  showNextUnlessLast();
  show(Backbutton);
  endPanelMrec();
}

void InAppurchase::showNextUnlessLast() {
  setActive(Nextbutton, q < lastIndex());
}

void InAppurchase::restoreBrowsing() {
  show(Backbutton);
  if (q > 0 && q < lastIndex()) show(Nextbutton);
}

// The medium rectangle belongs to the panel that opened it: once no panel is up it goes too,
// rather than staying over the shop until its own close control is found.
void InAppurchase::endPanelMrec() {
  for (const Ref<SceneObject>* panel : {&Unlock, &Watchvideo, &Notenoughcoins}) {
    if (const SceneObject* p = panel->get(); p && p->activeSelf()) return;
  }
  ads_.hideMrec();
}

void InAppurchase::WatchVideo() {
  Play_ButtonClickSound();
  if (ads_.rewardedReady()) {
    ads_.showRewarded();
    b = kWatchVideo;
    startSequence(AddScore());
    return;
  }
  storeScore(totalscore);
  hide(Watchvideo);
  show(Notenoughcoins);
  show(MainCanvas);
  restoreBrowsing();
  ads_.showMrec();
  ads_.loadRewarded();
}

// The coins come by time, not by the video's reward: watched to the end or not, they arrive
// 2 s after the video starts, unless the player has left the shop by then.
Sequence InAppurchase::AddScore() {
  co_await wait(kVideoGrantDelay_s);
  storeScore(addCoins(totalscore, kVideoCoins));
  hide(Watchvideo);
  show(MainCanvas);
  restoreBrowsing();
  endPanelMrec();
}

void InAppurchase::No() {
  Play_ButtonClickSound();
  hide(Unlock);
  hide(Watchvideo);
  hide(Notenoughcoins);
  show(MainCanvas);
  restoreBrowsing();
  endPanelMrec();
}

void InAppurchase::NoWatchVideo() {
  Play_ButtonClickSound();
  hide(Watchvideo);
  show(MainCanvas);
  restoreBrowsing();
  endPanelMrec();
}

void InAppurchase::Ok() {
  Play_ButtonClickSound();
  show(MainCanvas);
  showNextUnlessLast();
  show(Backbutton);
  hide(Notenoughcoins);
  hide(Watchvideo);
  endPanelMrec();
}

void InAppurchase::leaveToLevelSelection() {
  services().loadScene(std::string(scenes::kLevelSelection));
  ads_.hideBanner();
}

void InAppurchase::OnInterstitialHiddenEvent() {
  switch (b) {
    case kPlay:
      leaveToLevelSelection();
      break;
    case kUnLock:
      unlockStep();
      break;
    default:
      break;
  }
  b = kNone;
}

void InAppurchase::OnRewardedAdHiddenEvent() {
  b = kNone;
}

void InAppurchase::LoadInterstitial() {
  ads_.loadInterstitial();
}
void InAppurchase::LoadRewardedAd() {
  ads_.loadRewarded();
}

void InAppurchase::ShowInterstitial() {
  if (ads_.interstitialReady()) ads_.showInterstitial();
}

void InAppurchase::HideMrecAds() {
  Play_ButtonClickSound();
  ads_.hideMrec();
}

}  // namespace qv
