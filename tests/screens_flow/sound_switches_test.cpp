#include <gtest/gtest.h>

#include "flow_game.h"
#include "platform/audio/audio_device.h"
#include "platform/ui/widgets.h"

namespace qv::test {
namespace {

class SoundSwitchLook : public FlowGame {
 protected:
  float alpha(const std::string& path) { return at<Image>(path).color.a; }
  void click(const std::string& path) {
    Button& button = at<Button>(path);
    button.pointerDown();
    button.pointerUp(true);
    frame();
  }
};

// The lit button is the state the sound is in, on both screens that switch it, and a switch on
// one screen shows on the other.
TEST_F(SoundSwitchLook, TheLitButtonFollowsTheSound) {
  start("Mainmenu");
  advance(2.1);
  struct Screen {
    const char* scene;
    std::string on, off;
  };
  const Screen screens[] = {{"Mainmenu", "Canvas/Sound/SoundOn", "Canvas/Sound/SoundOff"},
                            {"LevelSelection", "Canvas/SoundOn", "Canvas/SoundOff"}};
  EXPECT_EQ(alpha(screens[0].on), 1.0f) << "sound starts on";
  EXPECT_LT(alpha(screens[0].off), 0.5f);

  click(screens[0].off);
  EXPECT_EQ(services().audio->listenerVolume(), 0.0f);
  EXPECT_LT(alpha(screens[0].on), 0.5f);
  EXPECT_EQ(alpha(screens[0].off), 1.0f);

  load(screens[1].scene);
  frame();
  EXPECT_LT(alpha(screens[1].on), 0.5f) << "still off on the next screen";
  EXPECT_EQ(alpha(screens[1].off), 1.0f);
  click(screens[1].on);
  EXPECT_EQ(alpha(screens[1].on), 1.0f);
  EXPECT_LT(alpha(screens[1].off), 0.5f);
}

}  // namespace
}  // namespace qv::test
