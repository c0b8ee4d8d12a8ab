// The end-of-level panels' buttons, the camera presets and the play scene's interstitial-closed
// handler: the level controller's ways out of a level.
#include <algorithm>

#include "base/activation.h"
#include "base/level_table.h"
#include "base/vocabulary.h"
#include "level/game_manager.h"
#include "platform/core/services.h"
#include "platform/core/settings.h"
#include "platform/phone/phone.h"
#include "platform/store/progress_store.h"
#include "player/cameras.h"

namespace qv {

// Winning opens the next level at once: a won level stays won whichever button follows.
void GameManager::keepNextLevelOpen() {
  ProgressStore& store = *services().store;
  const int32_t next = std::min(level_no + 1, kLevelCount - 1);
  if (store.getInt(keys::kSavedLevel) < next) store.setInt(keys::kSavedLevel, next);
}

// Level advances only while a next one exists: from 8 it becomes 9 and is stored, while at 9 it
// stays put and kLevel is not written.
void GameManager::advanceLevel() {
  ProgressStore& store = *services().store;
  if (level_no <= kLevelCount - 2) {
    ++level_no;
    store.setInt(keys::kLevel, level_no);
  }
  // The highest unlocked level only rises: finishing level 3 with 7 already unlocked stores 4
  // under kLevel and leaves kSavedLevel at 7.
  if (store.getInt(keys::kSavedLevel) < level_no) store.setInt(keys::kSavedLevel, level_no);
}

void GameManager::leaveTo(std::string_view sceneName) {
  services().loadScene(std::string(sceneName));
  ads_.hideBanner();
}

void GameManager::openStorePage() {
  services().phone->openUrl(services().settings->storeLink());
}

void GameManager::act(Code code) {
  switch (code) {
    case kStartPlay:
      startPlay();
      break;
    case kNextLevel:
      advanceLevel();
      leaveTo(scenes::kLevelSelection);
      break;
    case kHome:
      leaveTo(scenes::kMainmenu);
      break;
    case kRestart:
      leaveTo(scenes::kLoading);
      break;
    case kRateUs:
      openStorePage();
      ads_.loadInterstitial();
      break;
    case kResume:
      resumeSteps();
      break;
    case kNone:
      break;
  }
}

// Every gated control: the click, then the interstitial if one is ready (the action waits for it
// to close), else the action at once. Each action asks for its own next interstitial, if any.
void GameManager::gated(Code code) {
  playClick();
  if (ads_.gate(d, code)) return;
  act(code);
}

void GameManager::Nextlevel() {
  gated(kNextLevel);
}
void GameManager::Home() {
  gated(kHome);
}
void GameManager::Restart() {
  gated(kRestart);
}
void GameManager::Rateus() {
  gated(kRateUs);
}

// Codes that no control stores (a hand-set 7, say) run nothing, but are cleared all the same.
void GameManager::OnInterstitialHiddenEvent() {
  if (d >= kStartPlay && d <= kResume) act(static_cast<Code>(d));
  d = kNone;
}

void GameManager::Skiplevel() {
  playClick();
  hide(Skip);
  show(Video);
}

void GameManager::WatchVideo() {
  playClick();
  if (ads_.rewardedReady()) {
    ads_.showRewarded();
    // The wait runs as a sequence, so this handler returns at once and the level is left two
    // seconds later.
    startSequence(leaveAfterVideo());
    return;
  }
  hide(Video);
  show(VideoNot);
  ads_.loadRewarded();
}

// The skip is granted by time, not by the video's reward: no coins, whatever the viewer does.
Sequence GameManager::leaveAfterVideo() {
  co_await wait(2.0f);
  services().loadScene(std::string(scenes::kLevelSelection));
  advanceLevel();
  ads_.hideBanner();
}

void GameManager::VideoNotWatched() {
  playClick();
  hide(Video);
  show(Fail);
}

void GameManager::No_Video() {
  playClick();
  hide(Video);
  show(VideoNot);
}

void GameManager::VideoNotWatch() {
  playClick();
  hide(VideoNot);
  show(Fail);
}

void GameManager::No_Rate() {
  playClick();
  hide(VideoNot);
  show(Fail);
}

void GameManager::HippoCamera() {
  playClick();
  // An index outside the preset table falls back to 0, so the look-ups below stay in range.
  const int preset = cam >= 0 && cam < static_cast<int>(kCameraPresets.size()) ? cam : 0;
  if (SceneObject* c = PlayerCam.get()) {
    if (auto* camera = c->getComponent<PlayerCamera>()) {
      camera->distance = kCameraPresets[preset].distance;
      camera->height = kCameraPresets[preset].height;
    }
  }
  // Advances even when no camera was found. With five presets, 4 applies distance 6 and height 3,
  // then wraps to 0.
  cam = (preset + 1) % static_cast<int>(kCameraPresets.size());
}

void GameManager::LoadInterstitial() {
  ads_.loadInterstitial();
}
void GameManager::LoadRewardedAd() {
  ads_.loadRewarded();
}

void GameManager::ShowInterstitial() {
  if (ads_.interstitialReady()) ads_.showInterstitial();
}

void GameManager::HideMrecAds() {
  ads_.hideMrec();
}

}  // namespace qv
