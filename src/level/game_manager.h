#pragma once

#include <string>
#include <vector>

#include "base/ad_placements.h"
#include "base/game_globals.h"
#include "base/level_control.h"
#include "base/loss_causes.h"
#include "base/outcome_table.h"
#include "platform/audio/audio_device.h"
#include "platform/core/component_type.h"

namespace qv {

class AudioSource;
class Image;
class PlayerButton;
class PlayerCollision;
class Text;

// The play scene's level controller. It sets the level up from the stored level number and the
// chosen animal, runs the countdown once the player confirms the objective, turns the `success`
// and `fail` flags that the rest of the scene raises into the end-of-level panels, and handles
// the panels' buttons. It runs first in every phase of the frame. What the player and the
// creatures use of it (the level, the action controls, ending the level) is its LevelControl.
class GameManager final : public LevelControl {
 public:
  static constexpr int32_t& d = GameManagerGlobals::d;
  static constexpr int32_t& skip = GameManagerGlobals::skip;
  static constexpr int32_t& cam = GameManagerGlobals::cam;

  // Pending-action codes: which gated action waits for the interstitial to close.
  enum Code : int32_t {
    kNone = 0,
    kStartPlay = 1,
    kNextLevel = 2,
    kHome = 3,
    kRestart = 4,
    kRateUs = 5,
    kResume = 6
  };

  std::vector<Ref<SceneObject>> Player;        // playable animals, by character index
  std::vector<Ref<SceneObject>> PlayerCols;    // spawn markers, by level
  std::vector<Ref<SceneObject>> RotateCamera;  // orbiting cameras, by character index
  std::vector<Ref<SceneObject>> Propicon;
  Ref<SceneObject> PlayerCam;
  Ref<SceneObject> Success;
  Ref<SceneObject> Fail;
  Ref<SceneObject> Pause;
  Ref<SceneObject> Skip;
  Ref<SceneObject> Video;
  Ref<SceneObject> VideoNot;
  Ref<SceneObject> Maincanvas;  // the HUD
  Ref<SceneObject> Minimap;
  Ref<SceneObject> Instruction;
  Ref<SceneObject> PlayerControl;
  Ref<SceneObject> camButton;
  Ref<SceneObject> MrecPanel;
  Color newColor{0.0f, 0.0f, 0.0f, 0.0f};  // banner background
  Ref<Text> Ins_text;
  Ref<Text> score;
  Ref<Text> Timer;
  // What the end panels say: the coins a win earned and the time it took; why a loss happened,
  // with a hint and an icon, on each panel that shows a loss (the failure panel, the skip offer).
  Ref<Text> coinsText;
  Ref<Text> timeText;
  std::vector<Ref<Text>> causeText;
  std::vector<Ref<Text>> hintText;
  std::vector<Ref<Image>> causeIcon;
  float timer = 0.0f;  // seconds left
  int32_t totalscore = 0;
  bool success = false;
  bool fail = false;
  bool success_canvas = false;
  bool fail_canvas = false;
  Ref<PlayerCollision> playercol;
  Ref<PlayerButton> PlayButton;
  std::string Clicksound = "click";
  Ref<AudioSource> audio;
  std::string adUnitIdInterstitial;
  std::string bannerAdUnitId;
  std::string adUnitIdReward;
  std::string MrecAdUnitId;
  int32_t retryAttemptInterstitial = 0;
  int32_t retryAttemptReward = 0;

  static void describe(FieldTableBuilder<GameManager>& t);

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

  // Controls of the instruction panel and the end-of-level panels.
  void StartOk();
  void Nextlevel();
  void Home();
  void Restart();
  void Rateus();
  void Skiplevel();
  void WatchVideo();
  void VideoNotWatched();
  void No_Video();
  void VideoNotWatch();
  void No_Rate();
  void HippoCamera();
  Sequence winLevel(const outcome::Retirement& how, Ref<SceneObject> orbitCamera) override;
  Sequence loseLevel(const outcome::Retirement& how, Ref<SceneObject> orbitCamera,
                     std::string_view killer = {}) override;
  // Why the level was lost, and by whom when it was a kill; None until a loss names a cause.
  LossCause lossCause() const { return lossCause_; }
  std::string_view killer() const { return killer_; }

  // Pause and resume.
  void PauseManu();
  void Resume();
  // Advertisements.
  void LoadInterstitial();
  void LoadRewardedAd();
  void ShowInterstitial();
  void HideMrecAds();
  void OnInterstitialHiddenEvent();

 private:
  SceneObject* chosenPlayer() const;
  void playClick();
  void setUpLevel();
  void startPlay();
  void countdownStep();
  void timeUp();
  // The gated actions: the same whether they run at once or when the interstitial closes.
  void act(Code code);
  void gated(Code code);
  void advanceLevel();
  void keepNextLevelOpen();
  void countLevelEnded();
  void leaveTo(std::string_view scene);
  void openStorePage();
  void showScore();
  void tellCause();
  void resumeSteps();
  // The play HUD leaves or comes back only through these, as a row of play_hud.h says.
  void hidePlayHud(const hud::Hide& how);
  void showPlayHud(const hud::Show& how);
  void setActionControls(hud::Controls controls, bool active);
  // Pausing freezes the level's tracked prey and civilians; resuming undoes it.
  void freezeCreatures(bool pausing);

  Sequence instructionSequence();
  Sequence successSequence();
  Sequence failureSequence();
  Sequence skipSequence();
  Sequence leaveAfterVideo();
  Sequence countCoinsUp(int32_t coins);
  // Retires the play HUD after the level's end, as `how` says; `orbitCamera` comes up last.
  static Sequence retire(Ref<GameManager> self, outcome::Retirement how,
                         Ref<SceneObject> orbitCamera);

  AdPlacements ads_;
  ClipId click_;
  bool ended_ = false;    // this level has been won or lost
  bool counted_ = false;  // this level's end is in the install's count of levels ended
  LossCause lossCause_ = LossCause::None;
  std::string_view killer_;
};

}  // namespace qv
