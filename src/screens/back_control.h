#pragma once

#include <string>

#include "platform/audio/audio_device.h"
#include "platform/core/component_type.h"

namespace qv {

class Button;

// A screen's way back ("BackControl", on its back button): a click, or the back key (Escape, a
// phone's back), plays the click and loads `scene`. The key acts as it comes up, as a phone's
// back does, so a key still held never reaches the screen it leads to (the main menu opens its
// rate-us panel for as long as back is held). While the button is hidden or cannot be pressed
// (a panel over the screen) the key does nothing here either.
class BackControl final : public Component {
 public:
  std::string scene;  // the screen to go back to
  std::string Clicksound = "click";
  // The screen puts up the screens' banner (the second banner unit, as the shop does) and takes
  // it down as it leaves, so it does not hang over a screen that has none.
  bool hidesBanner = false;

  static void describe(FieldTableBuilder<BackControl>& t);

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

  void Back();

 private:
  ClipId click_{};
  Ref<Button> button_;
};

}  // namespace qv
