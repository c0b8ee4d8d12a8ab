/*
 * Takes screenshots in a running game and checks the PNG files that appear in its data folder. Two
 * tests queue a press or release of T, step a frame so it takes effect, then look for the file or
 * read its size. The last invokes the capture handlers directly, and steps a frame before
 * expecting a result.
 */
#include <cstdint>
#include <fstream>
#include <vector>

#include "flow_game.h"
#include "platform/capture/headless_frame.h"
#include "platform/input/input_state.h"
#include "platform/ui/ui_system.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Width and height from the PNG's header chunk.
std::pair<uint32_t, uint32_t> pngSize(const fs::path& file) {
  // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte type,
  // so width begins at byte 16 and height at byte 20. If the file cannot be opened, the zeroed
  // buffer yields 0 by 0.
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> head(24);
  in.read(reinterpret_cast<char*>(head.data()), 24);
  // PNG integers are big-endian: bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640.
  auto be = [&](int at) {
    return uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 | uint32_t{head[at + 2]} << 8 |
           head[at + 3];
  };
  return {be(16), be(20)};
}

class Screenshots : public FlowGame {
 protected:
  void key(bool down) {
    game_->queueInput(
        [down](InputState& input) { down ? input.keyDown(Key::T) : input.keyUp(Key::T); });
  }
  fs::path shot() { return services().dataDir / "Camerascreenshot.png"; }
};

TEST_F(Screenshots, HoldingTSavesOnceAndEachNewPressSavesAgain) {
  start("LevelSelection");
  key(true);
  frame();
  ASSERT_TRUE(fs::exists(shot()));
  // With the first file removed, one that reappears can only come from another save.
  fs::remove(shot());
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_FALSE(fs::exists(shot())) << "a held key saved again";
  key(false);
  frame();
  key(true);
  frame();
  EXPECT_TRUE(fs::exists(shot()));
}

TEST_F(Screenshots, TheFileTakesTheScreenSizeOfEachCapture) {
  start("LevelSelection");
  auto& screen = dynamic_cast<HeadlessFrame&>(*services().frame);
  key(true);
  frame();
  EXPECT_EQ(pngSize(shot()), std::make_pair(uint32_t(screen.width()), uint32_t(screen.height())));
  screen.resize(640, 360);
  // The release gets its own frame, so that the next key-down counts as a new press.
  key(false);
  frame();
  key(true);
  frame();
  EXPECT_EQ(pngSize(shot()), std::make_pair(640u, 360u));
}

// The platform's own capture goes into the data folder under its own name, once the frame is
// drawn; a capture that cannot be written is lost and nothing else.
TEST_F(Screenshots, ScreenshotWritesTheEngineFileAndAFailedWriteIsDropped) {
  start("LevelSelection");
  auto* shooter = scene().findObject("Screenshot");
  ASSERT_NE(shooter, nullptr);
  const ComponentType* type = componentRegistry().find("TakeScreenshotURP");
  Component* c = shooter->getComponent(*type);
  type->fields().handler("Screenshot")->invoke(*c, 0);
  EXPECT_FALSE(fs::exists(services().dataDir / "GameScreenshot.png"))
      << "written before the frame was drawn";
  frame();
  EXPECT_TRUE(fs::exists(services().dataDir / "GameScreenshot.png"));
  const double noted_s = services().ui->screenshotSavedAt();
  EXPECT_EQ(noted_s, scene().clock().realTime_s) << "a saved capture is noted for the screen's cue";

  // A folder where the file should go: the PNG cannot be renamed over it.
  fs::create_directories(shot() / "in the way");
  type->fields().handler("Screenshot_URP")->invoke(*c, 0);
  frame();
  EXPECT_TRUE(fs::is_directory(shot() / "in the way"));
  EXPECT_EQ(services().ui->screenshotSavedAt(), noted_s) << "a lost capture shows no cue";
  EXPECT_EQ(scene().name(), "LevelSelection");
  // One more step shows that the game still runs after the lost capture.
  frame();
}

}  // namespace
}  // namespace qv::test
