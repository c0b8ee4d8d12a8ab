// The end-of-level panels' buttons, the camera presets and the play scene's interstitial-closed
// handler: the level controller's ways out of a level.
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

void GameManager::advanceLevel() {
  ProgressStore& store = *services().store;
  if (level_no <= kLevelCount - 2) {
    ++level_no;
    store.setInt(keys::kLevel, level_no);
  }
  if (store.getInt(keys::kSavedLevel) < level_no) store.setInt(keys::kSavedLevel, level_no);
}

void GameManager::leaveTo(std::string_view sceneName) {
  services().loadScene(std::string(sceneName));
  ads_.hideBanner();
}

void GameManager::openStorePage() {
  services().phone->openUrl(services().settings->storeLink());
}

void GameManager::Nextlevel() {
  playClick();
  if (ads_.gate(d, kNextLevel)) return;
  advanceLevel();
  leaveTo(scenes::kLevelSelection);
}

void GameManager::Home() {
  playClick();
  if (ads_.gate(d, kHome)) return;
  leaveTo(scenes::kMainmenu);
}

void GameManager::Restart() {
  playClick();
  if (ads_.gate(d, kRestart)) return;
  leaveTo(scenes::kLoading);
}

void GameManager::Rateus() {
  playClick();
  if (ads_.gate(d, kRateUs)) return;
  openStorePage();
  ads_.loadInterstitial();
}

void GameManager::OnInterstitialHiddenEvent() {
  switch (d) {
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
    default:
      break;
  }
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
  const int preset = cam >= 0 && cam < static_cast<int>(kCameraPresets.size()) ? cam : 0;
  if (SceneObject* c = PlayerCam.get()) {
    if (auto* camera = c->getComponent<PlayerCamera>()) {
      camera->distance = kCameraPresets[preset].distance;
      camera->height = kCameraPresets[preset].height;
    }
  }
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
