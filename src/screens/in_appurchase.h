#pragma once

#include <string>
#include <vector>

#include "base/ad_placements.h"
#include "base/game_globals.h"
#include "platform/audio/audio_device.h"
#include "platform/core/component_type.h"

namespace qv {

class AudioSource;
class Text;

// The character shop ("InAppurchase"): pages through the playable animals, sells locked ones for
// coins, grants coins for a rewarded video, and leads on to level selection with the animal on
// show as the chosen character.
class InAppurchase final : public Component {
 public:
  static constexpr int32_t& count = InAppurchaseGlobals::count;
  static constexpr int32_t& b = InAppurchaseGlobals::b;

  // Pending-action codes: 1 and 2 wait for an interstitial, 3 marks a rewarded video on screen.
  enum Code : int32_t { kNone = 0, kPlay = 1, kUnLock = 2, kWatchVideo = 3 };

  std::vector<Ref<SceneObject>> Player;  // the animals on show, by character index
  Ref<SceneObject> Unlock;               // purchase confirmation panel
  Ref<SceneObject> Notenoughcoins;       // shown when a video was asked for and none is ready
  Ref<SceneObject> Watchvideo;           // offer of coins for a video
  Ref<SceneObject> MainCanvas;           // the browsing controls, hidden while a panel is up
  Ref<SceneObject> Unlockbutton;
  Ref<SceneObject> Playbutton;
  Ref<SceneObject> Nextbutton;
  Ref<SceneObject> Backbutton;
  Ref<SceneObject> Pricebutton;  // the price display
  Ref<SceneObject> MrecPanel;
  Color newColor{0.0f, 0.0f, 0.0f, 0.0f};  // banner background
  Ref<Text> TotalscoreText;
  Ref<Text> PlayerpriceText;
  int32_t totalscore = 0;   // coins: "TotalScore" as of the last write
  int32_t Playerprice = 0;  // coins, the price last shown
  int32_t purchase2 = 0;    // owned flags of indices 1, 2, 3: 1 owned
  int32_t purchase3 = 0;
  int32_t purchase4 = 0;
  int32_t q = 0;  // the index on show
  int32_t p = 1;  // stored under an animal's key when it is bought
  std::string adUnitIdInterstitial;
  std::string bannerAdUnitId;
  std::string adUnitIdReward;
  std::string MrecAdUnitId;
  int32_t retryAttemptInterstitial = 0;
  int32_t retryAttemptReward = 0;
  std::string Clicksound = "click";
  Ref<AudioSource> audio;

  static void describe(FieldTableBuilder<InAppurchase>& t);

  void onCreate() override;
  void onStart() override;

  void NextPlayer();
  void BackPlayer();
  void Play();
  void UnLock();
  void UnLockCars();
  void No();
  void WatchVideo();
  void NoWatchVideo();
  void Ok();
  void Play_ButtonClickSound();
  // Advertisements.
  void LoadInterstitial();
  void LoadRewardedAd();
  void ShowInterstitial();
  void HideMrecAds();
  void OnInterstitialHiddenEvent();
  void OnRewardedAdHiddenEvent();

 private:
  enum class Step { Next, Back };

  int lastIndex() const { return static_cast<int>(Player.size()) - 1; }
  int32_t* ownedFlag(int index);
  void browse(Step step);
  void setControls(Step step);
  void unlockStep();
  void storeScore(int32_t coins);
  void showNextUnlessLast();
  void restoreBrowsing();
  void endPanelMrec();
  void leaveToLevelSelection();

  Sequence AddScore();

  AdPlacements ads_;
  ClipId click_;
};

}  // namespace qv
