/*
 * Drives the main menu from start-up to leaving it. A gated button passes its Code to gated(),
 * which plays the click and either runs act() at once or lets an interstitial go first. In the
 * second case the code waits in `a`, and OnInterstitialHiddenEvent hands it to act() when the ad
 * closes. `a` is a global behind a static reference, so it outlives this component and has to be
 * back at kNone once handled. The remaining buttons skip that path and act directly.
 */
#include "screens/mainmenu.h"

#include "base/activation.h"
#include "base/vocabulary.h"
#include "platform/animation/animator_component.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/core/settings.h"
#include "platform/input/input_state.h"
#include "platform/phone/phone.h"
#include "platform/store/progress_store.h"
#include "platform/ui/widgets.h"

namespace qv {

namespace {

constexpr std::string_view kShareTitle = "Share";
// The space ending this part and the one opening kShareClose keep the page address apart from the
// words when Share joins the three.
constexpr std::string_view kShareLead = "Let me recommend you this application ";
constexpr std::string_view kShareClose = " Quorvane.";

}  // namespace

// Handlers are looked up by these strings, so a method can be renamed freely but its string has to
// stay.
void Mainmenu::describe(FieldTableBuilder<Mainmenu>& t) {
  t.field("Exit", &Mainmenu::Exit, "exit confirmation panel")
      .field("RateUs", &Mainmenu::RateUs, "rate-us panel shown before leaving")
      .field("PlayButton", &Mainmenu::PlayButton, "button with an animation controller")
      .field("ExitButton", &Mainmenu::ExitButton)
      .field("ShareButton", &Mainmenu::ShareButton)
      .field("MoreButton", &Mainmenu::MoreButton)
      .field("TwitterButton", &Mainmenu::TwitterButton)
      .field("YoutubeButton", &Mainmenu::YoutubeButton)
      .field("ResetButton", &Mainmenu::ResetButton)
      .field("FbButton", &Mainmenu::FbButton)
      .field("RateusButton", &Mainmenu::RateusButton)
      .field("MrecPanel", &Mainmenu::MrecPanel, "shown with the medium rectangle")
      .field("levelselection", &Mainmenu::levelselection,
             "found by type at start; relocked by Reset")
      .field("adUnitIdInterstitial", &Mainmenu::adUnitIdInterstitial, "empty: interstitial unit 2")
      .field("bannerAdUnitId", &Mainmenu::bannerAdUnitId, "empty: banner unit 1; never shown here")
      .field("MrecAdUnitId", &Mainmenu::MrecAdUnitId, "empty: the MREC unit")
      .field("retryAttempt", &Mainmenu::retryAttempt, "failed interstitial loads in a row")
      .field("Clicksound", &Mainmenu::Clicksound, "clip name")
      .field("audio", &Mainmenu::audio)
      .handler("Play", &Mainmenu::Play)
      .handler("Facebook", &Mainmenu::Facebook)
      .handler("Youtube", &Mainmenu::Youtube)
      .handler("Twitter", &Mainmenu::Twitter)
      .handler("Moregames", &Mainmenu::Moregames)
      .handler("Rateus", &Mainmenu::Rateus)
      .handler("RateusExit", &Mainmenu::RateusExit)
      .handler("Yes", &Mainmenu::Yes)
      .handler("RateusNo", &Mainmenu::RateusNo)
      .handler("No", &Mainmenu::No)
      .handler("Share", &Mainmenu::Share)
      .handler("Reset", &Mainmenu::Reset)
      .handler("SoundPlay", &Mainmenu::SoundPlay)
      .handler("SoundStop", &Mainmenu::SoundStop)
      .handler("Play_ButtonClickSound", &Mainmenu::Play_ButtonClickSound)
      .handler("LoadInterstitial", &Mainmenu::LoadInterstitial)
      .handler("ShowInterstitial", &Mainmenu::ShowInterstitial)
      .handler("HideMrecAds", &Mainmenu::HideMrecAds)
      .handler("OnInterstitialHiddenEvent", &Mainmenu::OnInterstitialHiddenEvent);
}

void Mainmenu::onCreate() {
  // The clip is resolved once here, so a later change to Clicksound does not change what the
  // buttons play.
  click_ = clipNamed(services(), Clicksound);
}

void Mainmenu::onStart() {
  audio = object().getComponent<AudioSource>();
  if (AudioSource* source = audio.get()) source->volume = 1.0f;
  // Level selection is another screen's class; the menu reaches it through its registered name
  // and bound "Reset" so that a menu scene without one needs nothing of it.
  if (const ComponentType* type = componentRegistry().find("LevelSelection")) {
    levelselection = scene().find(*type);
    levelReset_ = type->fields().handler("Reset");
  }
  // Both panels go down before PlayMode starts, because its last step reads an active panel as one
  // the player opened.
  hide(Exit);
  hide(RateUs);
  using F = AdPlacements::Format;
  // The ads get pointers to this component's own fields, not copies, so a retry count kept through
  // them shows up in retryAttempt.
  AdPlacements::Fields fields;
  fields.interstitialUnit = &adUnitIdInterstitial;
  fields.bannerUnit = &bannerAdUnitId;
  fields.mrecUnit = &MrecAdUnitId;
  fields.interstitialRetry = &retryAttempt;
  fields.mrecPanel = &MrecPanel;
  // The banner unit is handed over but Banner is not among the formats started.
  ads_.start(*this, fields, ad_units::kMainmenu, {F::Interstitial, F::MRec},
             {[this] { OnInterstitialHiddenEvent(); }, nullptr});
  startSequence(PlayMode());
}

// The scene starts the buttons inactive and unresponsive; they react from 2 s on.
Sequence Mainmenu::PlayMode() {
  // The waits add up: eight buttons appear at 1.0 s, the play button at 1.5 s, and all nine
  // respond from 2.0 s.
  co_await wait(1.0f);
  for (const Ref<SceneObject>* b : {&ShareButton, &MoreButton, &TwitterButton, &ResetButton,
                                    &YoutubeButton, &ExitButton, &FbButton, &RateusButton}) {
    show(*b);
  }
  co_await wait(0.5f);
  show(PlayButton);
  if (SceneObject* play = PlayButton.get()) {
    if (auto* pulse = play->getComponent<AnimatorComponent>()) pulse->setEnabled(true);
  }
  co_await wait(0.5f);
  // The back key may have opened the rate-us panel during the reveal; its buttons stay off then.
  if (!panelUp()) setButtonsInteractable(true);
}

void Mainmenu::onUpdate() {
  if (services().input->held(Key::Back)) RateusExit();
}

std::array<Ref<SceneObject>, 9> Mainmenu::buttonGroup() const {
  return {FbButton,    RateusButton,  ShareButton, MoreButton, TwitterButton,
          ResetButton, YoutubeButton, ExitButton,  PlayButton};
}

// Changes just the Button's flag, not whether the object is active, so it also works on buttons
// not yet revealed. Unset references and objects without a Button are skipped.
void Mainmenu::setButtonsInteractable(bool interactable) {
  for (const Ref<SceneObject>& ref : buttonGroup()) {
    if (SceneObject* o = ref.get()) {
      if (auto* button = o->getComponent<Button>()) button->interactable = interactable;
    }
  }
}

// Both panels are tested because RateusNo swaps one for the other while the menu behind stays
// blocked. A panel the scene does not set counts as closed.
bool Mainmenu::panelUp() const {
  const SceneObject* rate = RateUs.get();
  const SceneObject* exit = Exit.get();
  return (rate && rate->activeSelf()) || (exit && exit->activeSelf());
}

void Mainmenu::Play_ButtonClickSound() {
  playClipAtPoint(services(), click_, transform().position());
}

void Mainmenu::openUrl(const std::string& url) {
  services().phone->openUrl(url);
}

// The menu buttons go dead here and stay so through RateusNo; No() is what turns them back on.
void Mainmenu::openRateUsPanel() {
  show(RateUs);
  setButtonsInteractable(false);
  ads_.showMrec();
}

void Mainmenu::act(Code code) {
  const Settings& settings = *services().settings;
  switch (code) {
    case kPlay:
      services().loadScene(std::string(scenes::kInAppurchase));
      break;
    case kFacebook:
      openUrl(settings.facebookPage);
      break;
    case kYoutube:
      openUrl(settings.youtubePage);
      break;
    case kTwitter:
      openUrl(settings.twitterPage);
      break;
    case kMoregames:
      openUrl(settings.developerPage);
      break;
    case kRateus:
      openUrl(settings.storeLink());
      break;
    case kRateusExit:
      openRateUsPanel();
      break;
    case kYes:
      services().phone->quit();
      break;
    case kNone:
      break;
  }
}

// Every gated button: the click, then the interstitial if one is ready (the action waits for it
// to close), else the action at once and a fresh interstitial for the next press.
void Mainmenu::gated(Code code) {
  Play_ButtonClickSound();
  // With Facebook pressed and an ad ready, gate() keeps 2 in `a` and returns true; leaving here is
  // what stops the page from opening both now and after the ad.
  if (ads_.gate(a, code)) return;
  act(code);
  ads_.loadInterstitial();
}

void Mainmenu::Play() {
  gated(kPlay);
}
void Mainmenu::Facebook() {
  gated(kFacebook);
}
void Mainmenu::Youtube() {
  gated(kYoutube);
}
void Mainmenu::Twitter() {
  gated(kTwitter);
}
void Mainmenu::Moregames() {
  gated(kMoregames);
}
void Mainmenu::Rateus() {
  gated(kRateus);
}
void Mainmenu::RateusExit() {
  gated(kRateusExit);
}
void Mainmenu::Yes() {
  gated(kYes);
}

void Mainmenu::OnInterstitialHiddenEvent() {
  switch (a) {
    // No new interstitial is requested after these three, whereas gated() requests one after any
    // action it runs directly. Play is leaving the scene and Yes is quitting; after RateusExit, a
    // press that finds no ad ready acts at once and loads one.
    case kPlay:
    case kRateusExit:
    case kYes:
      act(static_cast<Code>(a));
      break;
    // A page opened after an interstitial asks for the next one, as it does without.
    case kFacebook:
    case kYoutube:
    case kTwitter:
    case kMoregames:
    case kRateus:
      act(static_cast<Code>(a));
      ads_.loadInterstitial();
      break;
    default:
      break;
  }
  // Clearing the code keeps an action from running twice. Left at 2, an ad later opened through
  // ShowInterstitial would open the Facebook page again on closing, even in a newly loaded menu.
  a = kNone;
}

// Declining to rate leads on to the exit confirmation, not back to the menu. The medium rectangle
// is left alone here; HideMrecAds takes it down.
void Mainmenu::RateusNo() {
  Play_ButtonClickSound();
  hide(RateUs);
  show(Exit);
}

void Mainmenu::No() {
  Play_ButtonClickSound();
  hide(Exit);
  setButtonsInteractable(true);
}

void Mainmenu::Share() {
  Play_ButtonClickSound();
  const std::string text =
      std::string(kShareLead) + services().settings->storeWebPage + std::string(kShareClose);
  services().phone->shareText(text, kShareTitle);
}

// The stored progress is zeroed even in a menu without a level selection; the call after it needs
// both the component and its bound handler, and passes 0 as an unused argument.
void Mainmenu::Reset() {
  Play_ButtonClickSound();
  ProgressStore& store = *services().store;
  store.setInt(keys::kLevel, 0);
  store.setInt(keys::kSavedLevel, 0);
  if (Component* selection = levelselection.get(); selection && levelReset_)
    levelReset_->invoke(*selection, 0);
}

void Mainmenu::SoundPlay() {
  Play_ButtonClickSound();
  services().audio->setListenerVolume(1.0f);
}

// Muting means a listener volume of 0, the same value SoundSwitches reads to decide which button
// is lit.
void Mainmenu::SoundStop() {
  Play_ButtonClickSound();
  if (services().audio->listenerVolume() > 0.0f) services().audio->setListenerVolume(0.0f);
}

void Mainmenu::LoadInterstitial() {
  ads_.loadInterstitial();
}

// Sets no pending code, so with `a` at kNone the closing ad triggers no action.
void Mainmenu::ShowInterstitial() {
  if (ads_.interstitialReady()) ads_.showInterstitial();
}

void Mainmenu::HideMrecAds() {
  Play_ButtonClickSound();
  ads_.hideMrec();
}

}  // namespace qv
