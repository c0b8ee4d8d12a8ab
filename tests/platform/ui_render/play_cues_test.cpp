// The cues of play as a player sees them in drawn frames of the real play scene: health bars
// clear of the HUD, warnings of hunters off screen, the red edges of a hurt, and the minimap's
// arrow and markers.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/quaternion.hpp>

#include "level/game_manager.h"
#include "platform/core/scene.h"
#include "platform/ui/fixed_joystick.h"
#include "platform/ui/hud_clearance.h"
#include "platform/ui/minimap.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "support/game_fixture.h"
#include "support/ui_frames.h"

namespace qv::test::play_cues {
namespace {

constexpr glm::ivec2 kFrame{960, 540};

class PlayCues : public GameFixture {
 protected:
  static UiFrames& frames() { return UiFrames::ofTestProgram(kFrame); }

  void SetUp() override {
    GameFixture::SetUp();
    startGame();
    std::string output;
    ASSERT_TRUE(runScript(*game_, findScreenState("MainScene", "play")->script, output)) << output;
    // The HUD is laid out for this frame's size from the first drawn frame on, as in the window.
    draw();
  }

  const std::vector<std::uint8_t>& draw() {
    frames().draw(*game_);
    return frames().read();
  }
  void keep(const char* name) {
    if (const char* dir = std::getenv("QV_RENDER_TEST_PNG"))
      frames().save(std::filesystem::path(dir) / (std::string("play_cues_") + name + ".png"));
  }

  // Screen pixels (+y up) over the frame read top row first.
  static const std::uint8_t* pixel(const std::vector<std::uint8_t>& rgba, int x, int y) {
    return &rgba[(static_cast<std::size_t>(kFrame.y - 1 - y) * kFrame.x + x) * 4];
  }
  template <class Test>
  static int count(const std::vector<std::uint8_t>& rgba, ScreenRect r, Test test) {
    int n = 0;
    for (int y = std::max(0, int(r.min.y)); y < std::min(kFrame.y, int(r.max.y)); ++y) {
      for (int x = std::max(0, int(r.min.x)); x < std::min(kFrame.x, int(r.max.x)); ++x) {
        if (test(pixel(rgba, x, y))) ++n;
      }
    }
    return n;
  }
  static bool red(const std::uint8_t* p) { return p[0] > 170 && p[1] < 90 && p[2] < 90; }

  // The world point that the main view shows at `ndc` (x, y in -1..1 on screen, beyond for
  // off screen), about twelve metres from the camera.
  glm::vec3 worldAt(glm::vec2 ndc) {
    const auto vp = frames().world().mainViewProjection();
    EXPECT_TRUE(vp.has_value());
    const glm::vec4 p = glm::inverse(vp.value_or(glm::mat4(1.0f))) * glm::vec4(ndc, 0.95f, 1.0f);
    return glm::vec3(p) / p.w;
  }
  MinimapMarker& addMarker(const char* name, glm::vec3 at, Color color) {
    SceneObject& o = scene().createObject(name);
    o.transform().setPosition(at);
    auto& marker = scene().addComponent<MinimapMarker>(o);
    marker.color = color;
    marker.size = 30.0f;
    return marker;
  }
  ScreenRect rectOf(const char* path) { return at<RectTransform>(path).screenRect(); }
};

// Level 0 at its start, and a bar moved right under the countdown: every drawn bar stays clear
// of every piece of the HUD, and the moved one is still drawn, beside the piece it met.
TEST_F(PlayCues, HealthBarsAreNeverDrawnUnderAPieceOfTheHud) {
  draw();
  std::vector<ScreenRect> hud;
  services().ui->hudPieces(hud);
  ASSERT_GT(hud.size(), 5u);
  const auto clearOfAll = [&] {
    for (const ScreenRect& bar : frames().world().barRects()) {
      for (const ScreenRect& piece : hud) {
        if (overlaps(bar, piece)) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(clearOfAll()) << "at the level's start";

  const ScreenRect timer = rectOf("Canvas/Maincanvas/TimerPanel");
  const glm::vec2 ndc = timer.center() / glm::vec2(kFrame) * 2.0f - 1.0f;
  at<Image>("Levels/Level0/Goat/HealthBar/Life").object().transform().setPosition(worldAt(ndc));
  draw();
  keep("bar_by_the_timer");
  const auto bars = frames().world().barRects();
  ASSERT_EQ(bars.size(), 1u) << "the goat's bar, moved out from under the countdown";
  EXPECT_TRUE(clearOfAll());
  EXPECT_LT(glm::distance(bars[0].center(), timer.center()), 0.5f * timer.size().y + 60.0f)
      << "beside the countdown, not thrown far away";
}

// A hunter off the right of the screen is pointed at from the right edge in red, not from the
// left; once it stops hunting the warning goes.
TEST_F(PlayCues, AHunterOffScreenIsPointedAtFromItsSide) {
  draw();
  MinimapMarker& hunter = addMarker("Hunter", worldAt({3.0f, 0.0f}), {0.6f, 0.1f, 0.6f, 1.0f});
  hunter.icon = "threat";
  hunter.portrait = "model:bear";
  const float band = 0.25f * kFrame.y;
  const ScreenRect right{{kFrame.x - band, 0.35f * kFrame.y}, {kFrame.x, 0.65f * kFrame.y}};
  const ScreenRect left{{0.0f, 0.35f * kFrame.y}, {band, 0.65f * kFrame.y}};
  frame();
  const int quiet = count(draw(), right, red);

  hunter.hunting = true;
  const auto& rgba = draw();
  keep("hunter_warning");
  EXPECT_GT(count(rgba, right, red), quiet + 400) << "a red warning at the right edge";
  EXPECT_LT(count(rgba, left, red), 50) << "nothing at the left edge";

  hunter.hunting = false;
  EXPECT_LE(count(draw(), right, red), quiet + 10);
}

// The player's bar dropping flashes the screen's edges red, briefly.
TEST_F(PlayCues, AHurtFlashesTheScreensEdgesRed) {
  const ScreenRect edge{{0.0f, 0.3f * kFrame.y}, {0.015f * kFrame.x, 0.7f * kFrame.y}};
  const int before = count(draw(), edge, red);
  GameManager& game = *scene().find<GameManager>();
  game.playerLife->setFillAmount(0.8f);
  const auto& rgba = draw();
  keep("hurt");
  EXPECT_GT(count(rgba, edge, red), before + edge.size().x * edge.size().y / 2);
  advance(0.5);
  EXPECT_LE(count(draw(), edge, red), before + 10) << "gone within a moment";
}

// A stick floated onto the animal (a drag begun on it) lets it show through nearly as it is
// without the stick; floated onto open grass, the stick shows plainly.
TEST_F(PlayCues, AStickFloatedOverTheAnimalLetsItShowThrough) {
  const std::vector<std::uint8_t> bare = draw();
  const auto vp = frames().world().mainViewProjection();
  ASSERT_TRUE(vp.has_value());
  const SceneObject& animal = *at<Minimap>("Canvas/Minimap").target();
  const glm::vec4 clip =
      *vp * glm::vec4(animal.transform().position() + glm::vec3(0.0f, 0.8f, 0.0f), 1.0f);
  const glm::vec2 body = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(kFrame);
  const auto change = [&](const std::vector<std::uint8_t>& rgba, glm::vec2 at) {
    const ScreenRect around{at - 12.0f, at + 12.0f};
    int sum = 0, n = 0;
    for (int y = int(around.min.y); y < int(around.max.y); ++y) {
      for (int x = int(around.min.x); x < int(around.max.x); ++x, ++n) {
        for (int c = 0; c < 3; ++c) sum += std::abs(pixel(rgba, x, y)[c] - pixel(bare, x, y)[c]);
      }
    }
    return float(sum) / float(3 * n);
  };
  FixedJoystick& stick = *scene().find<FixedJoystick>();
  stick.grabAt(body);
  const std::vector<std::uint8_t>& over = draw();
  keep("stick_over_animal");
  const float overAnimal = change(over, body);
  const glm::vec2 grass = body + glm::vec2(0.0f, -0.3f * kFrame.y);
  stick.grabAt(grass);
  const float overGrass = change(draw(), grass);
  // Drawn as over the grass, the stick changes the animal's pixels by about 50 levels of 255.
  EXPECT_LT(overAnimal, 30.0f);
  EXPECT_GT(overGrass, 2.0f * overAnimal);
}

// The arrow turns with the animal's heading, a marker on top of it stays in sight, and a
// marker beyond the map's reach sits on its rim, solid, ringed in white.
TEST_F(PlayCues, TheMinimapArrowTurnsAndMarkersStayInSight) {
  const Minimap& map = at<Minimap>("Canvas/Minimap");
  SceneObject& player = *map.target();
  const ScreenRect r = rectOf("Canvas/Minimap");
  const glm::vec2 c = r.center();
  const float inner = 0.93f * 0.5f * std::min(r.size().x, r.size().y);
  const ScreenRect middle{c - 0.2f * inner, c + 0.2f * inner};
  const auto white = [](const std::uint8_t* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; };
  const auto arrowPixels = [&] {
    const auto& rgba = draw();
    std::vector<bool> on;
    for (int y = int(middle.min.y); y < int(middle.max.y); ++y)
      for (int x = int(middle.min.x); x < int(middle.max.x); ++x)
        on.push_back(white(pixel(rgba, x, y)));
    return on;
  };
  player.transform().setRotation(glm::angleAxis(0.0f, glm::vec3(0, 1, 0)));
  const auto north = arrowPixels();
  player.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  const auto east = arrowPixels();
  int differ = 0, lit = 0;
  for (std::size_t i = 0; i < north.size(); ++i) {
    differ += north[i] != east[i];
    lit += north[i];
  }
  EXPECT_GT(lit, 40) << "an arrow in the map's middle";
  EXPECT_GT(differ, lit / 2) << "a quarter turn of the animal turns the arrow";

  const auto magenta = [](const std::uint8_t* p) { return p[0] > 230 && p[1] < 30 && p[2] > 230; };
  addMarker("OnThePlayer", player.transform().position(), {1.0f, 0.0f, 1.0f, 1.0f});
  addMarker("FarEast", player.transform().position() + glm::vec3(3.0f * map.worldRadius, 0, 0),
            {1.0f, 0.0f, 1.0f, 1.0f});
  const auto& rgba = draw();
  keep("minimap");
  EXPECT_GT(count(rgba, middle, magenta), 60) << "the marker over the arrow is seen";
  // Clamped to the rim to the east: world +X is on the right of a north-up map.
  const glm::vec2 rim = c + glm::vec2(0.88f * inner, 0.0f);
  const float half = 0.5f * 30.0f * kFrame.y / 1080.0f;
  const ScreenRect dot{rim - 0.5f * half, rim + 0.5f * half};
  EXPECT_EQ(count(rgba, dot, magenta), int(dot.size().x) * int(dot.size().y)) << "solid, not faded";
  const ScreenRect ring{rim - 1.3f * half, rim + 1.3f * half};
  EXPECT_GT(count(rgba, ring, white), 12) << "ringed in white";
}

}  // namespace
}  // namespace qv::test::play_cues
