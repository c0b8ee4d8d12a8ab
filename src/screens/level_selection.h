#pragma once

#include <string>
#include <vector>

#include "base/ad_placements.h"
#include "base/game_globals.h"
#include "platform/audio/audio_device.h"
#include "platform/core/component_type.h"

namespace qv {

class AudioSource;

// The "LevelSelection" screen: one button per level, unlocked up to "SavedLevel". A level button
// stores its level under "Level" and loads "Loading". Opening the screen clears the play scene's
// failure count. The main menu reuses Reset on a LevelSelection of its own scene.
class LevelSelection final : public Component {
 public:
  static constexpr int32_t& levelcount = LevelSelectionGlobals::levelcount;
  static constexpr int32_t& c = LevelSelectionGlobals::c;

  // With an interstitial on screen the level still starts, by time rather than by its close.
  static constexpr float kLoadAfterInterstitial_s = 0.25f;

  std::vector<std::string> LevelIcon;  // unlocked pictures, by level
  std::string levellock;               // the locked picture
  Ref<SceneObject> Container;          // child i is the button of level i
  int32_t totallevel = 10;
  std::string adUnitIdInterstitial;
  std::string bannerAdUnitId;  // held, never shown
  int32_t retryAttempt = 0;
  std::string Clicksound = "click";
  Ref<AudioSource> audio;

  static void describe(FieldTableBuilder<LevelSelection>& t);

  void onCreate() override;
  void onStart() override;

  void PlayLevel(int32_t val);
  void SoundPlay();
  void SoundStop();
  // Clears progress without a click: also called by the main menu's own reset.
  void Reset();
  void LevelSelect();
  void Button_Unlock();
  void Play_ButtonClickSound();
  void LoadInterstitial();
  void ShowInterstitial();
  void OnInterstitialHiddenEvent();

 private:
  int32_t savedLevel() const;
  SceneObject* levelButton(int32_t level) const;
  void lock(int32_t level);
  Sequence loadLevelAfterDelay();

  AdPlacements ads_;
  ClipId click_;
};

}  // namespace qv
