#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/capture/frame_source.h"
#include "platform/gfx/gl_context.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "run/game.h"
#include "screens/mainmenu.h"
#include "support/game_fixture.h"

namespace qv::test {
namespace {

// The game with an offscreen display: every frame is drawn, the world first and the screens
// over it, and what a capture reads is that frame.
class DrawnFrame : public GameFixture {
 protected:
  void startDrawing(int width, int height) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto display = GlContext::create(
        {.mode = DisplayMode::Offscreen, .width = width, .height = height, .vsync = false}, error);
    ASSERT_TRUE(display) << error;
    GameOptions options;
    options.dataDir = data_ / "data";
    options.assetsDir = assets_;
    game_ = std::make_unique<Game>(options, std::move(display));
    const auto failed = game_->start();
    ASSERT_FALSE(failed) << *failed;
  }
  // The pixel at screen position `at` (+y up, as the UI lays out) of the frame last drawn.
  std::array<int, 3> pixel(glm::vec2 at) {
    FrameSource& frame = *services().frame;
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width()) +
                    static_cast<std::size_t>(x)) *
                   4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  void read() { ASSERT_TRUE(services().frame->readPixels(pixels_)); }

  std::vector<std::uint8_t> pixels_;
};

TEST_F(DrawnFrame, TheMenuIsDrawnOverTheWorldAtTheDisplaysSize) {
  startDrawing(800, 450);
  load("Mainmenu");
  advance(3.0);
  ASSERT_EQ(services().frame->width(), 800);
  ASSERT_EQ(services().frame->height(), 450);
  EXPECT_EQ(services().ui->screenSize(), glm::vec2(800.0f, 450.0f));
  read();

  std::set<std::array<int, 3>> colours;
  for (int y = 0; y < 450; y += 9) {
    for (int x = 0; x < 800; x += 16) colours.insert(pixel({x, y}));
  }
  EXPECT_GT(colours.size(), 40u) << "a drawn scene, not a cleared screen";

  // The play button is drawn over the backdrop: its middle is the button's warm colour, not
  // the sky's blue beside it.
  const Mainmenu& menu = *scene().find<Mainmenu>();
  const ScreenRect& play = menu.PlayButton->getComponent<RectTransform>()->screenRect();
  const auto onButton = pixel({play.center().x, play.min.y + 0.25f * play.size().y});
  EXPECT_GT(onButton[0], onButton[2]) << "the button's middle is warm";
  const auto beside = pixel({play.center().x, play.max.y + 0.3f * (450.0f - play.max.y)});
  EXPECT_NE(onButton, beside);

  const auto path = data_ / "menu.png";
  EXPECT_FALSE(game_->captureFrame(path));
  EXPECT_TRUE(std::filesystem::file_size(path) > 1000);
}

}  // namespace
}  // namespace qv::test
