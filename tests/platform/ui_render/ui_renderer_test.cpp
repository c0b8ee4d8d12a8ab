#include "platform/ui_render/ui_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ads/simulated_ad_network.h"
#include "platform/core/scene.h"
#include "platform/ui/minimap.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "support/allocation_counter.h"
#include "support/game_fixture.h"
#include "support/ui_frames.h"

namespace qv::test {
namespace {

constexpr glm::ivec2 kFrame{960, 540};

// What a region of the frame holds, summed over its pixels.
struct RegionLook {
  glm::vec3 mean{0.0f};
  float saturation = 0.0f;  // mean of max - min channel
  int bright = 0;           // near-white pixels (light text, icons)
  int dark = 0;             // near-black pixels (dark text)
  int pixels = 0;
};

class Frames : public GameFixture {
 protected:
  static UiFrames& frames() { return UiFrames::ofTestProgram(kFrame); }

  void reach(const char* scene, const char* name) {
    startGame();
    const ScreenState* state = findScreenState(scene, name);
    ASSERT_NE(state, nullptr);
    std::string output;
    ASSERT_TRUE(runScript(*game_, state->script, output)) << output;
  }

  const std::vector<std::uint8_t>& draw() {
    frames().draw(*game_);
    return frames().read();
  }

  // `r` in screen pixels (+y up) over pixels read top row first.
  RegionLook look(const std::vector<std::uint8_t>& rgba, const ScreenRect& r) const {
    RegionLook out;
    const int x0 = std::max(0, int(r.min.x)), x1 = std::min(kFrame.x, int(r.max.x));
    const int y0 = std::max(0, kFrame.y - int(r.max.y)),
              y1 = std::min(kFrame.y, kFrame.y - int(r.min.y));
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const std::uint8_t* p = &rgba[(std::size_t(y) * kFrame.x + x) * 4];
        const glm::vec3 c{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
        out.mean += c;
        out.saturation += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
        if (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f) ++out.bright;
        if (c.r < 0.25f && c.g < 0.25f && c.b < 0.25f) ++out.dark;
        ++out.pixels;
      }
    }
    if (out.pixels) {
      out.mean /= float(out.pixels);
      out.saturation /= float(out.pixels);
    }
    return out;
  }

  // Draws a frame, then looks where the widget at `path` was laid out for it.
  RegionLook lookAt(const std::string& path) {
    const auto& rgba = draw();
    return look(rgba, at<RectTransform>(path).screenRect());
  }
};

TEST_F(Frames, TheCountdownRegionHoldsGlyphsOnceTheCountdownRuns) {
  reach("MainScene", "play");
  const std::string countdown = "Canvas/Maincanvas/TimerPanel/Countdown";
  ASSERT_FALSE(at<Text>(countdown).text.empty());
  const RegionLook running = lookAt(countdown);
  at<Text>(countdown).text.clear();
  const RegionLook blank = lookAt(countdown);
  // White glyphs on the dark pill: a good share of the region, and none once the text is gone.
  EXPECT_GT(running.bright, running.pixels / 12) << "no glyph pixels in the countdown";
  EXPECT_LT(blank.bright, running.bright / 10);
}

TEST_F(Frames, PressedAndDisabledButtonsLookUnlikeTheirNormalSelves) {
  reach("Mainmenu", "buttons");
  const std::string play = "Canvas/Buttons/PlayButton";
  Button& button = at<Button>(play);
  ASSERT_TRUE(button.interactable);
  const RegionLook normal = lookAt(play);

  button.pointerDown();
  ASSERT_TRUE(button.held());
  const RegionLook pressed = lookAt(play);
  button.pointerUp(false);

  button.interactable = false;
  const RegionLook disabled = lookAt(play);

  // Pressed sinks and darkens; disabled drains the colour towards grey.
  EXPECT_LT(glm::length(pressed.mean), glm::length(normal.mean) - 0.02f);
  EXPECT_LT(disabled.saturation, 0.5f * normal.saturation);
}

TEST_F(Frames, AFullScreenAdCoversTheFrameAndSaysItIsATestAd) {
  reach("Mainmenu", "interstitial");
  ASSERT_TRUE(game_->adNetwork().showing());
  const auto& rgba = draw();
  // Nothing of the bright menu shows: every region of the frame is a neutral grey.
  for (int gy = 0; gy < 4; ++gy) {
    for (int gx = 0; gx < 4; ++gx) {
      const glm::vec2 lo{gx * kFrame.x / 4.0f, gy * kFrame.y / 4.0f};
      const RegionLook cell = look(rgba, {lo, lo + glm::vec2(kFrame) / 4.0f});
      EXPECT_LT(cell.saturation, 0.03f) << "the menu shows through at cell " << gx << ", " << gy;
    }
  }
  // The label: dark letters across the card's upper half.
  const ScreenRect label{{0.3f * kFrame.x, 0.5f * kFrame.y}, {0.7f * kFrame.x, 0.72f * kFrame.y}};
  EXPECT_GT(look(rgba, label).dark, 500);
}

TEST_F(Frames, ThePlaySceneDrawsWithoutAllocatingOnceWarm) {
  reach("MainScene", "play");
  for (int i = 0; i < 3; ++i) draw();
  AllocationCounter counter;
  for (int i = 0; i < 10; ++i) frames().draw(*game_);
  EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// Of the pixels of `color` in row `y` (screen pixels, +y up) around x, how many there are.
int runOf(const std::vector<std::uint8_t>& rgba, glm::vec2 around, float y, float half) {
  int count = 0;
  const int row = kFrame.y - 1 - int(std::lround(y));
  for (int x = int(around.x - half); x <= int(around.x + half); ++x) {
    const std::uint8_t* p = &rgba[(std::size_t(row) * kFrame.x + x) * 4];
    if (p[0] > 200 && p[1] < 80 && p[2] > 200) ++count;
  }
  return count;
}

TEST_F(Frames, MinimapTellsThreatsFromTargetsByShape) {
  reach("MainScene", "play");
  Minimap& map = at<Minimap>("Canvas/Minimap");
  map.rotateWithTarget = false;
  SceneObject* player = map.target();
  ASSERT_NE(player, nullptr);
  const glm::vec3 at0 = player->transform().position();
  // Same colour, same size: only the shape can tell them apart.
  const auto place = [&](const char* name, float dx, const char* icon) {
    SceneObject& o = scene().createObject(name);
    o.transform().setPosition(at0 + glm::vec3(dx, 0.0f, 0.0f));
    auto& marker = scene().addComponent<MinimapMarker>(o);
    marker.color = {1.0f, 0.0f, 1.0f, 1.0f};
    marker.size = 60.0f;
    marker.icon = icon;
  };
  place("Prey", 0.5f * map.worldRadius, "");
  place("Predator", -0.5f * map.worldRadius, "threat");
  frame();

  const auto& rgba = draw();
  const ScreenRect r = at<RectTransform>("Canvas/Minimap").screenRect();
  const float inner = 0.93f * 0.5f * std::min(r.size().x, r.size().y);
  const float half = 0.5f * 60.0f * kFrame.y / 1080.0f;
  const auto profile = [&](float side) {
    const glm::vec2 p = r.center() + glm::vec2(side * 0.5f * 0.88f * inner, 0.0f);
    return glm::vec2(runOf(rgba, p, p.y + 0.45f * half, 2.0f * half),
                     runOf(rgba, p, p.y - 0.45f * half, 2.0f * half));
  };
  const glm::vec2 dot = profile(1.0f);
  const glm::vec2 triangle = profile(-1.0f);
  ASSERT_GT(dot.y, 0.0f) << "the target is not on the map";
  ASSERT_GT(triangle.y, 0.0f) << "the threat is not on the map";
  // A dot is as wide above its middle as below; a triangle narrows to its tip.
  EXPECT_GT(dot.x / dot.y, 0.75f);
  EXPECT_LT(triangle.x / triangle.y, 0.55f);
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

TEST_F(Frames, AWidgetThatJumpsGlidesToItsNewPlace) {
  reach("MainScene", "play");
  const std::string path = "Canvas/Maincanvas/PausePanel";
  RectTransform& rect = at<RectTransform>(path);
  frames().renderer().setTransitions(true);
  draw();
  const ScreenRect before = *frames().renderer().drawnAt(rect);

  // Off the right edge, as a hide state puts it.
  rect.offsetMin.x += 600.0f;
  rect.offsetMax.x += 600.0f;
  frame();
  draw();
  const ScreenRect target = rect.screenRect();
  const ScreenRect early = *frames().renderer().drawnAt(rect);
  EXPECT_GT(early.min.x, before.min.x + 1.0f) << "it did not start moving";
  EXPECT_LT(early.min.x, target.min.x - 1.0f) << "it jumped instead of gliding";

  for (int i = 0; i < 30; ++i) {
    frame();
    draw();
  }
  EXPECT_NEAR(frames().renderer().drawnAt(rect)->min.x, target.min.x, 0.5f);
  frames().renderer().setTransitions(false);
}

}  // namespace
}  // namespace qv::test
