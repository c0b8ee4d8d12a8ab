#pragma once

#include <array>
#include <string>

#include "base/ad_placements.h"
#include "base/game_globals.h"
#include "platform/audio/audio_device.h"
#include "platform/core/component_type.h"

namespace qv {

class AudioSource;

// The main menu ("Mainmenu"): reveals its buttons in stages, leads on to the character shop,
// hands store, social and share pages to the phone, resets the level progress, switches the
// sound, and lets the player leave through a rate-us panel and an exit confirmation. Most of its
// buttons wait for an interstitial first when one is ready.
class Mainmenu final : public Component {
 public:
  static constexpr int32_t& a = MainmenuGlobals::a;

  // Pending-action codes: which gated action waits for the interstitial to close.
  enum Code : int32_t {
    kNone = 0,
    kPlay = 1,
    kFacebook = 2,
    kYoutube = 3,
    kTwitter = 4,
    kMoregames = 5,
    kRateus = 6,
    kRateusExit = 7,
    kYes = 8,
  };

  Ref<SceneObject> Exit;    // the exit confirmation panel
  Ref<SceneObject> RateUs;  // the rate-us panel shown before leaving
  Ref<SceneObject> PlayButton;
  Ref<SceneObject> ExitButton;
  Ref<SceneObject> ShareButton;
  Ref<SceneObject> MoreButton;
  Ref<SceneObject> TwitterButton;
  Ref<SceneObject> YoutubeButton;
  Ref<SceneObject> ResetButton;
  Ref<SceneObject> FbButton;
  Ref<SceneObject> RateusButton;
  Ref<SceneObject> MrecPanel;
  Ref<Component> levelselection;  // the scene's level selection, if it has one
  std::string adUnitIdInterstitial;
  std::string bannerAdUnitId;  // held for the banner unit's settings; the menu shows no banner
  std::string MrecAdUnitId;
  int32_t retryAttempt = 0;
  std::string Clicksound = "click";
  Ref<AudioSource> audio;

  static void describe(FieldTableBuilder<Mainmenu>& t);

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

  // Gated buttons.
  void Play();
  void Facebook();
  void Youtube();
  void Twitter();
  void Moregames();
  void Rateus();
  void RateusExit();
  void Yes();
  // Buttons that act at once.
  void RateusNo();
  void No();
  void Share();
  void Reset();
  void SoundPlay();
  void SoundStop();
  void Play_ButtonClickSound();
  // Advertisements.
  void LoadInterstitial();
  void ShowInterstitial();
  void HideMrecAds();
  void OnInterstitialHiddenEvent();

 private:
  // The nine buttons, in the order the menu switches them.
  std::array<Ref<SceneObject>, 9> buttonGroup() const;
  void setButtonsInteractable(bool interactable);
  void gated(Code code);
  // Runs a gated action's own step, without the click or the interstitial.
  void act(Code code);
  void openUrl(const std::string& url);
  void openRateUsPanel();
  bool panelUp() const;

  Sequence PlayMode();

  AdPlacements ads_;
  ClipId click_;
  const HandlerAccess* levelReset_ = nullptr;
};

}  // namespace qv
