/*
 * Shows which levels are open and starts the one picked. On start the saved level is read into
 * levelcount, the buttons above it are locked, those up to it are opened, and the interstitial is
 * set up. A pick stores the level number under keys::kLevel and loads the loading scene, at once
 * or, when an interstitial is ready, after a fixed wait.
 */
#include "screens/level_selection.h"

#include <algorithm>

#include "base/level_table.h"
#include "base/vocabulary.h"
#include "platform/animation/animator_component.h"
#include "platform/audio/audio_source.h"
#include "platform/core/services.h"
#include "platform/store/progress_store.h"
#include "platform/ui/widgets.h"

namespace qv {

void LevelSelection::describe(FieldTableBuilder<LevelSelection>& t) {
  t.field("LevelIcon", &LevelSelection::LevelIcon, "unlocked button pictures by level")
      .field("levellock", &LevelSelection::levellock, "locked button picture")
      .field("Container", &LevelSelection::Container, "child i is the button of level i")
      .field("totallevel", &LevelSelection::totallevel, "number of level buttons")
      .field("adUnitIdInterstitial", &LevelSelection::adUnitIdInterstitial)
      .field("bannerAdUnitId", &LevelSelection::bannerAdUnitId)
      .field("retryAttempt", &LevelSelection::retryAttempt, "consecutive failed interstitial loads")
      .field("Clicksound", &LevelSelection::Clicksound, "clip name")
      .field("audio", &LevelSelection::audio)
      .handler("PlayLevel", &LevelSelection::PlayLevel)
      .handler("SoundPlay", &LevelSelection::SoundPlay)
      .handler("SoundStop", &LevelSelection::SoundStop)
      .handler("Reset", &LevelSelection::Reset)
      .handler("LevelSelect", &LevelSelection::LevelSelect)
      .handler("Button_Unlock", &LevelSelection::Button_Unlock)
      .handler("Play_ButtonClickSound", &LevelSelection::Play_ButtonClickSound)
      .handler("LoadInterstitial", &LevelSelection::LoadInterstitial)
      .handler("ShowInterstitial", &LevelSelection::ShowInterstitial)
      .handler("OnInterstitialHiddenEvent", &LevelSelection::OnInterstitialHiddenEvent);
}

void LevelSelection::onCreate() {
  click_ = clipNamed(services(), Clicksound);
}

void LevelSelection::onStart() {
  audio = object().getComponent<AudioSource>();
  if (AudioSource* source = audio.get()) source->volume = 1.0f;
  // Must come before the next two calls: LevelSelect and Button_Unlock both take a loop bound from
  // levelcount.
  levelcount = savedLevel();
  LevelSelect();
  Button_Unlock();
  GameManagerGlobals::skip = 0;
  AdPlacements::Closing closing;
  closing.interstitialHidden = [this] { OnInterstitialHiddenEvent(); };
  // The ad helper is given the addresses of this component's own fields, and the interstitial is
  // the one format requested.
  ads_.start(*this,
             {.interstitialUnit = &adUnitIdInterstitial,
              .bannerUnit = &bannerAdUnitId,
              .interstitialRetry = &retryAttempt},
             ad_units::kLevelSelection, {AdPlacements::Format::Interstitial}, std::move(closing));
}

// A stored level out of range (a damaged or hand-edited store) reads as the nearest level, as the
// play scene reads "Level"; the store itself is left as it is.
int32_t LevelSelection::savedLevel() const {
  return clampToLevels(services().store->getInt(keys::kSavedLevel));
}

// The sign is tested before the cast, since -1 as a size_t would be a huge index. Callers must
// expect null, as when Container is unset.
SceneObject* LevelSelection::levelButton(int32_t level) const {
  SceneObject* container = Container.get();
  return container && level >= 0 ? container->child(static_cast<size_t>(level)) : nullptr;
}

void LevelSelection::lock(int32_t level) {
  SceneObject* button = levelButton(level);
  if (!button) return;
  if (auto* image = button->getComponent<Image>()) image->sprite = levellock;
  if (auto* control = button->getComponent<Button>()) control->interactable = false;
}

// Button 0 is never touched: the scene makes the first level playable.
void LevelSelection::LevelSelect() {
  // With levelcount 3 and an upper bound of 10, this visits levels 4 to 9.
  for (int32_t i = levelcount + 1; i < std::min(totallevel, kLevelCount); ++i) {
    // The store is read afresh, so a level reached since levelcount was taken is not locked.
    if (savedLevel() < i) lock(i);
  }
}

void LevelSelection::Button_Unlock() {
  // With levelcount 3 this visits 3, 2 and 1; with 0 it visits nothing.
  for (int32_t i = levelcount; i >= 1; --i) {
    // After Reset the store holds 0 while levelcount keeps its old value; this test then stops a
    // later call from opening the buttons again.
    if (savedLevel() < i) continue;
    SceneObject* button = levelButton(i);
    if (!button) continue;
    if (auto* image = button->getComponent<Image>()) {
      // A level without an icon keeps its present picture but still becomes playable below.
      if (i < static_cast<int32_t>(LevelIcon.size()))
        image->sprite = LevelIcon[static_cast<size_t>(i)];
    }
    if (auto* control = button->getComponent<Button>()) control->interactable = true;
    if (auto* animator = button->getComponent<AnimatorComponent>()) animator->setEnabled(true);
  }
}

void LevelSelection::PlayLevel(int32_t val) {
  Play_ButtonClickSound();
  ProgressStore& store = *services().store;
  if (ads_.interstitialReady()) {
    ads_.showInterstitial();
    store.setInt(keys::kLevel, val);
    startSequence(loadLevelAfterDelay());
    return;
  }
  services().loadScene(std::string(scenes::kLoading));
  store.setInt(keys::kLevel, val);
}

// The wait runs from the showing of the ad, not from its closing: OnInterstitialHiddenEvent loads
// no scene.
Sequence LevelSelection::loadLevelAfterDelay() {
  co_await wait(kLoadAfterInterstitial_s);
  services().loadScene(std::string(scenes::kLoading));
}

// Acts on the device's listener, so the source volume set in onStart is not touched.
void LevelSelection::SoundPlay() {
  Play_ButtonClickSound();
  services().audio->setListenerVolume(1.0f);
}

void LevelSelection::SoundStop() {
  Play_ButtonClickSound();
  AudioDevice& device = *services().audio;
  // A listener already at 0 is left alone.
  if (device.listenerVolume() > 0.0f) device.setListenerVolume(0.0f);
}

void LevelSelection::Reset() {
  ProgressStore& store = *services().store;
  store.setInt(keys::kLevel, 0);
  store.setInt(keys::kSavedLevel, 0);
  // Starts at 1 rather than levelcount + 1, because buttons opened earlier must close too: with
  // levelcount 3, buttons 1 to 3 are locked as well.
  for (int32_t i = 1; i < std::min(totallevel, kLevelCount); ++i) lock(i);
}

void LevelSelection::Play_ButtonClickSound() {
  playClipAtPoint(services(), click_, transform().position());
}

void LevelSelection::LoadInterstitial() {
  ads_.loadInterstitial();
}

// With no interstitial ready this does nothing, and it does not request one.
void LevelSelection::ShowInterstitial() {
  if (ads_.interstitialReady()) ads_.showInterstitial();
}

void LevelSelection::OnInterstitialHiddenEvent() {
  c = 0;
}

}  // namespace qv
