/*
 * Carries one play of a level from set-up to its end panel. onCreate settles the level number and
 * the animal, onStart loads the level's row and starts the ads, and the countdown stands still
 * until the objective is confirmed and startPlay sets timecheck. From then on onUpdate steps the
 * timer and turns a raised success or fail flag into a delayed sequence that fills a panel and
 * then shows it. The count of losses in skip is shared static state, so it carries over from one
 * level to the next.
 */
#include "level/game_manager.h"

#include <algorithm>
#include <climits>

#include "base/activation.h"
#include "base/coins.h"
#include "base/level_table.h"
#include "base/vocabulary.h"
#include "level/countdown_text.h"
#include "level/end_panel_text.h"
#include "platform/ads/ad_mediation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/core/settings.h"
#include "platform/phone/phone.h"
#include "platform/store/progress_store.h"
#include "platform/ui/minimap.h"
#include "platform/ui/widgets.h"
#include "player/cameras.h"
#include "player/player_button.h"
#include "player/player_collision.h"

namespace qv {

// Each string equals its member's name, but nothing in the language ties the two together, so
// renaming a member means deciding about its string as well. Private state such as ended_ and
// counted_ is not registered.
void GameManager::describe(FieldTableBuilder<GameManager>& t) {
  t.field("Player", &GameManager::Player, "playable animals by character index")
      .field("PlayerCols", &GameManager::PlayerCols, "spawn markers by level")
      .field("RotateCamera", &GameManager::RotateCamera, "orbit cameras by character index")
      .field("Player_Buttons", &GameManager::Player_Buttons)
      .field("Player_ButtonsSprite", &GameManager::Player_ButtonsSprite, "water images")
      .field("Player_ButtonsSprite1", &GameManager::Player_ButtonsSprite1, "land images")
      .field("Propicon", &GameManager::Propicon)
      .field("PlayerCam", &GameManager::PlayerCam)
      .field("Levels", &GameManager::Levels)
      .field("Success", &GameManager::Success)
      .field("Fail", &GameManager::Fail)
      .field("Pause", &GameManager::Pause)
      .field("Skip", &GameManager::Skip)
      .field("Video", &GameManager::Video)
      .field("VideoNot", &GameManager::VideoNot)
      .field("Maincanvas", &GameManager::Maincanvas)
      .field("Minimap", &GameManager::Minimap)
      .field("Instruction", &GameManager::Instruction)
      .field("PlayerControl", &GameManager::PlayerControl)
      .field("camButton", &GameManager::camButton)
      .field("MrecPanel", &GameManager::MrecPanel)
      .field("newColor", &GameManager::newColor, "banner background")
      .field("Ins_text", &GameManager::Ins_text)
      .field("score", &GameManager::score)
      .field("Timer", &GameManager::Timer)
      .field("playerLife", &GameManager::playerLife, "fill amount 0..1 is the player's life")
      .field("coinsText", &GameManager::coinsText, "the success panel's coins earned")
      .field("timeText", &GameManager::timeText, "the success panel's time taken")
      .field("causeText", &GameManager::causeText, "why a level was lost, per loss panel")
      .field("hintText", &GameManager::hintText, "a hint for next time, per loss panel")
      .field("causeIcon", &GameManager::causeIcon, "the loss's icon, per loss panel")
      .field("timer", &GameManager::timer, "seconds left")
      .field("totalscore", &GameManager::totalscore, "coins")
      .field("level_no", &GameManager::level_no, "0..9")
      .field("success", &GameManager::success)
      .field("fail", &GameManager::fail)
      .field("success_canvas", &GameManager::success_canvas)
      .field("fail_canvas", &GameManager::fail_canvas)
      .field("timecheck", &GameManager::timecheck, "the countdown is running")
      .field("playercol", &GameManager::playercol)
      .field("PlayButton", &GameManager::PlayButton)
      .field("Clicksound", &GameManager::Clicksound, "clip name")
      .field("audio", &GameManager::audio)
      .field("adUnitIdInterstitial", &GameManager::adUnitIdInterstitial)
      .field("bannerAdUnitId", &GameManager::bannerAdUnitId)
      .field("adUnitIdReward", &GameManager::adUnitIdReward)
      .field("MrecAdUnitId", &GameManager::MrecAdUnitId)
      .field("retryAttemptInterstitial", &GameManager::retryAttemptInterstitial)
      .field("retryAttemptReward", &GameManager::retryAttemptReward)
      .handler("StartOk", &GameManager::StartOk)
      .handler("Nextlevel", &GameManager::Nextlevel)
      .handler("Home", &GameManager::Home)
      .handler("Restart", &GameManager::Restart)
      .handler("Rateus", &GameManager::Rateus)
      .handler("Skiplevel", &GameManager::Skiplevel)
      .handler("WatchVideo", &GameManager::WatchVideo)
      .handler("VideoNotWatched", &GameManager::VideoNotWatched)
      .handler("No_Video", &GameManager::No_Video)
      .handler("VideoNotWatch", &GameManager::VideoNotWatch)
      .handler("No_Rate", &GameManager::No_Rate)
      .handler("HippoCamera", &GameManager::HippoCamera)
      .handler("PauseManu", &GameManager::PauseManu)
      .handler("Resume", &GameManager::Resume)
      .handler("LoadInterstitial", &GameManager::LoadInterstitial)
      .handler("LoadRewardedAd", &GameManager::LoadRewardedAd)
      .handler("ShowInterstitial", &GameManager::ShowInterstitial)
      .handler("HideMrecAds", &GameManager::HideMrecAds)
      .handler("OnInterstitialHiddenEvent", &GameManager::OnInterstitialHiddenEvent);
}

// The result can be null. Activating and placing the animal both test for that, while the minimap
// and the camera are handed the pointer as it is.
SceneObject* GameManager::chosenPlayer() const {
  return at(Player, InAppurchaseGlobals::count).get();
}

void GameManager::onCreate() {
  level_no = services().store->getInt(keys::kLevel);
  if (!isLevelNumber(level_no)) {
    // Only a damaged or hand-edited store holds this; the level table has no such row.
    logWarning("GAME",
               "stored \"Level\" " + std::to_string(level_no) + " is not a level; playing level 0");
    // Only the copy in memory is corrected here; the stored number is left as it was.
    level_no = 0;
  }
  // Everything is hidden before the chosen animal is activated. In the other order hideAll would
  // switch that animal off again.
  hideAll(Player);
  hideAll(Player_Buttons);
  hideAll(Propicon);
  SceneObject* player = chosenPlayer();
  if (player) player->setActive(true);
  if (SceneObject* m = Minimap.get()) {
    // The qv:: qualifier is needed because the field Minimap hides the class of the same name
    // inside this class.
    if (auto* minimap = m->getComponent<qv::Minimap>()) minimap->setTarget(player);
  }
  if (SceneObject* c = PlayerCam.get()) {
    if (auto* camera = c->getComponent<PlayerCamera>()) camera->target = player;
  }
  // playClick uses this resolved id, so assigning Clicksound later does not by itself change the
  // sound.
  click_ = clipNamed(services(), Clicksound);
}

void GameManager::onStart() {
  // The time scale belongs to the runtime's clock and not to this component, so it is set here
  // whatever value it had before.
  services().runtime->clock().timeScale = 1.0f;
  audio = object().getComponent<AudioSource>();
  if (AudioSource* a = audio.get()) a->volume = 1.0f;
  totalscore = services().store->getInt(keys::kTotalScore);
  showScore();
  // setActionControls reads isEating and isWaterTrigger through playercol, so it is looked up
  // before setUpLevel starts the sequence that hides the HUD.
  playercol = scene().find<PlayerCollision>();
  PlayButton = scene().find<PlayerButton>();
  setUpLevel();
  using F = AdPlacements::Format;
  // The addresses point at fields of this component, and ads_ is a member too, so they share one
  // lifetime. The callback runs whichever action code is pending in d once an interstitial closes.
  ads_.start(*this,
             {&adUnitIdInterstitial, &bannerAdUnitId, &adUnitIdReward, &MrecAdUnitId,
              &retryAttemptInterstitial, &retryAttemptReward, &newColor, &MrecPanel},
             ad_units::kPlayScene, {F::Banner, F::Interstitial, F::Rewarded, F::MRec},
             {[this] { OnInterstitialHiddenEvent(); }, nullptr});
  // The shop's banner rides on through level selection, and the level shows its own in the
  // same place: the shop's comes down here, or it would outlive the level on the main menu.
  const std::string& shopBanner = services().settings->bannerUnit2;
  // When both ids are equal, hiding the shop's banner would take down the level's own, so the call
  // is skipped.
  if (shopBanner != bannerAdUnitId) services().ads->hideBanner(shopBanner);
}

void GameManager::setUpLevel() {
  // onCreate has checked this already, but level_no is a public, registered field and may have
  // changed since. The number indexes kLevels below, so it must be valid here.
  if (!isLevelNumber(level_no)) {
    logWarning("GAME", "level_no " + std::to_string(level_no) + " is not a level; playing level 0");
    level_no = 0;
  }
  if (SceneObject* levels = Levels.get()) {
    // The child's position under Levels is the level number. This only switches a group on; no
    // other group is switched off.
    if (SceneObject* group = levels->child(static_cast<size_t>(level_no))) group->setActive(true);
  }
  const LevelRow& row = kLevels[static_cast<size_t>(level_no)];
  // Loading the timer does not start it: onUpdate leaves it alone until timecheck is true.
  timer = row.countdown_s;
  SceneObject* player = chosenPlayer();
  if (SceneObject* spawn = at(PlayerCols, level_no).get(); spawn && player) {
    // Only the position is taken from the marker; the animal keeps its own rotation.
    player->transform().setPosition(spawn->transform().position());
  }
  if (Text* t = Ins_text.get()) t->text = std::string(row.objective);
  startSequence(instructionSequence());
}

// The HUD leaves at 0.2 s and the objective appears at 2.0 s, since the second wait adds to the
// first.
Sequence GameManager::instructionSequence() {
  co_await wait(0.2f);
  hidePlayHud(hud::kBeforeTask);
  co_await wait(1.8f);
  show(Instruction);
}

void GameManager::playClick() {
  playClipAtPoint(services(), click_, transform().position());
}

void GameManager::showScore() {
  if (Text* t = score.get()) t->text = std::to_string(totalscore);
}

void GameManager::StartOk() {
  // If an interstitial is ready, startPlay runs when it closes; otherwise it runs within this
  // call.
  gated(kStartPlay);
}

void GameManager::startPlay() {
  hide(Instruction);
  showPlayHud(hud::kStartPlay);
  // This is what lets the countdown run, so time spent reading the objective or watching an
  // interstitial costs the player nothing.
  timecheck = true;
  ads_.loadInterstitial();
}

void GameManager::onUpdate() {
  // The countdown goes first, so a flag raised during its step is handled in the same frame.
  if (timecheck) countdownStep();
  // Flags raised by hand (the console) are consumed as they come; the game's own code raises
  // them through winLevel and loseLevel, once per level.
  if (success) {
    ended_ = true;
    countLevelEnded();
    startSequence(successSequence());
    // Clearing the flag keeps the next frame from starting a second sequence and paying the coins
    // again.
    success = false;
  }
  if (fail) {
    ended_ = true;
    countLevelEnded();
    // Starting from 0, the first two losses show the failure panel and raise skip to 2; the third
    // offers the skip and starts the count over. A win leaves the count alone here.
    if (skip == 2) {
      startSequence(skipSequence());
      skip = 0;
    } else {
      startSequence(failureSequence());
      ++skip;
    }
    fail = false;
  }
}

void GameManager::countdownStep() {
  // The limit is 1 and not 0 because the display shows whole seconds: 1.01 less a 0.02 s frame
  // leaves 0.99, which reads 00 : 00, and the next frame calls timeUp. While timecheck stays true,
  // timeUp is called on every later frame too.
  if (timer > 1.0f) {
    timer -= time().deltaTime_s;
    if (Text* t = Timer.get()) t->text = countdownText(timer);
    return;
  }
  timeUp();
}

// Each level's end counts once towards the install's levels ended, which the ad network's
// frequency cap reads: a fresh install sees no interstitial before its first level is over.
void GameManager::countLevelEnded() {
  if (counted_) return;
  counted_ = true;
  ProgressStore& store = *services().store;
  const int32_t ended = store.getInt(keys::kLevelsEnded);
  // At INT32_MAX the count stays put, since adding one would overflow a signed integer. The ad
  // service is still given the stored value.
  if (ended < INT32_MAX) store.setInt(keys::kLevelsEnded, ended + 1);
  services().ads->setLevelsEnded(store.getInt(keys::kLevelsEnded));
}

Sequence GameManager::successSequence() {
  const int level = isLevelNumber(level_no) ? level_no : 0;
  // Taken before the first wait, so later changes to timer do not count. A level of 120 s with 78
  // s left took 42 s, shown as 0:42; the lower bound covers a timer set above the level's
  // countdown.
  const float taken_s = std::max(0.0f, kLevels[static_cast<size_t>(level)].countdown_s - timer);
  co_await wait(1.0f);
  ProgressStore& store = *services().store;
  store.setInt(keys::kTotalScore, addCoins(totalscore, kSuccessCoins));
  // Read back so that the score on screen is the one the store holds.
  totalscore = store.getInt(keys::kTotalScore);
  // A won level is kept whichever button follows; Next raises the level once more as it leaves.
  keepNextLevelOpen();
  showScore();
  if (Text* t = timeText.get()) t->text = takenText(taken_s);
  show(Success);
  ads_.showMrec();
  // The coins are already stored by now, so leaving during the count-up loses none of them.
  startSequence(countCoinsUp(kSuccessCoins));
}

// The coins earned count up from +0 in steps of the display's pace, then the chime rings.
Sequence GameManager::countCoinsUp(int32_t coins) {
  constexpr int kSteps = 24;
  constexpr float kStep_s = 1.0f / 30.0f;
  for (int step = 0; step <= kSteps; ++step) {
    // Multiplying before dividing makes the last step exact: 100 coins show +4 at step 1 and +100
    // at step 24, where dividing first would end at +96. The product must fit in 32 bits. The text
    // is fetched anew on each pass because the sequence is suspended in between.
    if (Text* t = coinsText.get()) setEarnedText(t->text, coins * step / kSteps);
    // There are 24 waits, about 0.8 s in all, and none after the last step, so the chime comes
    // together with the full amount.
    if (step < kSteps) co_await wait(kStep_s);
  }
  playSoundAt(services(), Sound::Chime, transform().position());
}

void GameManager::tellCause() {
  const LossCauseRow& row = lossCauseRow(lossCause_);
  std::string says(row.says);
  // Only a kill has a name added to its sentence, and an empty killer_ becomes "a hunter".
  if (lossCause_ == LossCause::Killed) says += killer_.empty() ? "a hunter" : killer_;
  // Every panel's copy is written, so the caller need not say whether the failure panel or the
  // skip offer comes next.
  for (const Ref<Text>& t : causeText) {
    if (Text* text = t.get()) text->text = says;
  }
  for (const Ref<Text>& t : hintText) {
    if (Text* text = t.get()) text->text = std::string(row.hint);
  }
  // A loss raised by hand names no cause; the panels keep the icon they came with.
  if (row.icon.empty()) return;
  for (const Ref<Image>& i : causeIcon) {
    if (Image* icon = i.get()) icon->sprite = std::string(row.icon);
  }
}

Sequence GameManager::failureSequence() {
  co_await wait(1.0f);
  // The texts are filled in before the panel is shown, so it never appears with an earlier
  // wording.
  tellCause();
  ads_.showMrec();
  show(Fail);
}

// By the time this resumes, onUpdate has already set skip back to 0. Declining the offer later
// leads to the Fail panel, whose texts tellCause has filled here as well.
Sequence GameManager::skipSequence() {
  co_await wait(1.0f);
  tellCause();
  show(Skip);
  ads_.showMrec();
}

}  // namespace qv
