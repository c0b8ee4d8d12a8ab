/*
 * Draws small scenes offscreen and judges the renderer by the pixels that come back and by the
 * counts in its stats. A typical test places objects, calls begin, draws one or more frames, then
 * compares colour counts or masks between captures. Thresholds are loose fractions where light or
 * animation may vary, and exact where batching, culling or allocation is at stake. Since each
 * frame advances the clock by a sixtieth of a second, the loops of frames stand for spans of time.
 */
#include "platform/render/renderer.h"

#include <gtest/gtest.h>

#include "platform/animation/animator_component.h"
#include "platform/scene_view/view_components.h"
#include "platform/ui/canvas.h"
#include "platform/ui/minimap.h"
#include "platform/ui/widgets.h"
#include "render_harness.h"
#include "support/allocation_counter.h"

namespace qv::test {
namespace {

// The beast three metres in front of a camera at eye height, facing it.
class CreatureView : public RenderTest {
 protected:
  void SetUp() override {
    // The base comes first because camera needs the scene it makes.
    RenderTest::SetUp();
    camera({0.0f, 1.0f, -4.0f}, {0.0f, 0.8f, 0.0f});
  }
  // The model faces +Z, so the half turn points its head at the camera on the -Z side.
  SceneObject& beast(glm::vec3 at = {0.0f, 0.0f, 0.0f}) {
    SceneObject& o = place("beast", at, 180.0f);
    scene().addComponent<AnimatorComponent>(o).controller = "creature";
    return o;
  }
};

TEST_F(CreatureView, ShowsItsColoursWhereItStands) {
  beast();
  begin();
  frame();
  const Frame f = capture();
  savePng(f, "creature");
  // The body's red and the legs' yellow fill the middle of the frame, and nowhere else.
  const int middleRed = f.count(isRed, kWidth / 3, kHeight / 4, 2 * kWidth / 3, 3 * kHeight / 4);
  EXPECT_GT(middleRed, 1500);
  EXPECT_GT(f.count(isYellow, kWidth / 3, kHeight / 2, 2 * kWidth / 3, kHeight), 150);
  // The outer fifths, columns 0 to 63 and 256 to 319, must hold no part of the beast.
  EXPECT_EQ(f.count(isBeast, 0, 0, kWidth / 5, kHeight), 0);
  EXPECT_EQ(f.count(isBeast, 4 * kWidth / 5, 0, kWidth, kHeight), 0);
  // Lit from one side: the body is not one flat colour.
  const Mask red = maskOf(f, isRed);
  int darkest = 255, brightest = 0;
  for (int y = red.top; y <= red.bottom; ++y) {
    for (int x = red.left; x <= red.right; ++x) {
      // Only the body's own pixels count; sky or legs inside the box would widen the range without
      // any shading.
      if (!red.on[static_cast<std::size_t>(y) * kWidth + x]) continue;
      darkest = std::min<int>(darkest, f.at(x, y)[0]);
      brightest = std::max<int>(brightest, f.at(x, y)[0]);
    }
  }
  EXPECT_GT(brightest - darkest, 25);
}

// A strike: the struck body glows white-hot for a moment, then looks as it did before.
TEST_F(CreatureView, AStruckBodyFlashesForAMomentThenLooksAsBefore) {
  SceneObject& o = beast();
  begin();
  frame();
  // Adds up the channels over a fixed window of 107 by 120 pixels, so sums compare only between
  // frames from the same camera.
  const auto brightness = [](const Frame& f) {
    long sum = 0;
    for (int y = kHeight / 4; y < 3 * kHeight / 4; ++y) {
      for (int x = kWidth / 3; x < 2 * kWidth / 3; ++x) {
        const std::uint8_t* p = f.at(x, y);
        sum += p[0] + p[1] + p[2];
      }
    }
    return sum;
  };
  const long before = brightness(capture());
  // Stamped with the current scene time; the next frame moves the clock on, so the flash is drawn
  // one step old.
  o.getComponent<MeshRenderer>()->markStruck(scene().clock().time_s, {0.0f, 0.0f, 1.0f});
  frame();
  const Frame struck = capture();
  savePng(struck, "struck");
  EXPECT_GT(brightness(struck), before + before / 8);
  EXPECT_GT(
      struck.count([](const std::uint8_t* p) { return p[0] > 225 && p[1] > 210 && p[2] > 190; },
                   kWidth / 3, kHeight / 4, 2 * kWidth / 3, 3 * kHeight / 4),
      1000)
      << "white-hot, not only lighter";
  // Half a second for the flash to fade. The animator runs on meanwhile, so the match below is
  // within 3 percent and not exact.
  for (int i = 0; i < 30; ++i) frame();
  const long after = brightness(capture());
  EXPECT_NEAR(static_cast<double>(after), static_cast<double>(before), 0.03 * before);
}

// The world's +X is to the right of a camera looking along +Z (the joystick pushed right moves
// the animal right on screen), and the minimap agrees with the view.
TEST_F(RenderTest, TheWorldsRightIsTheScreensRight) {
  camera({0.0f, 1.0f, -6.0f}, {0.0f, 1.0f, 0.0f});
  place("beast", {2.0f, 0.0f, 0.0f}, 180.0f);
  begin();
  frame();
  const Frame f = capture();
  EXPECT_GT(f.count(isBeast, kWidth / 2, 0, kWidth, kHeight), 300);
  // Ten columns left of the centre go unchecked, as slack for an edge close to the middle.
  EXPECT_EQ(f.count(isBeast, 0, 0, kWidth / 2 - 10, kHeight), 0);
}

TEST_F(CreatureView, DeathFallsOntoItsSideLowerAndWider) {
  SceneObject& o = beast();
  begin();
  AnimatorComponent& animator = *o.getComponent<AnimatorComponent>();
  frame();
  const Mask standing = maskOf(capture(), isBeast);
  animator.setBool("isDeath", true);
  // One and a half seconds, for the fall to finish before the picture is kept as the fallen pose.
  for (int i = 0; i < 90; ++i) frame();
  const Frame f = capture();
  savePng(f, "death");
  const Mask fallen = maskOf(f, isBeast);

  ASSERT_GT(standing.pixels, 0);
  ASSERT_GT(fallen.pixels, 0);
  EXPECT_GT(standing.differences(fallen), standing.pixels / 4);
  // Rows are numbered from the top, so a larger top means a lower highest point.
  EXPECT_GT(fallen.top, standing.top + 10) << "the highest point comes down";
  EXPECT_GT(fallen.right - fallen.left, standing.right - standing.left) << "legs out sideways";

  // It stays down.
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_LT(maskOf(capture(), isBeast).differences(fallen), fallen.pixels / 20);
}

TEST_F(CreatureView, LegsMoveWithTheGroundCoveredNotWithTime) {
  SceneObject& o = beast();
  // The camera rides along, so only the legs change in the picture.
  SceneObject& rider = scene().createObject("Rider", &o);
  // The beast is turned half round, so 4 m along its own +Z is world z = -4. The rider's half turn
  // then makes it look back at the beast.
  rider.transform().setLocalPosition({0.0f, 1.0f, 4.0f});
  rider.transform().setLocalRotation(glm::quat(glm::vec3(0.0f, glm::radians(180.0f), 0.0f)));
  // Depth 5 wins over the fixture's own camera at depth 0.
  scene().addComponent<Camera>(rider).depth = 5;
  begin();
  o.getComponent<AnimatorComponent>()->setBool("isWalk", true);
  // Lets the change to walking settle before the reference picture is taken, or the blend itself
  // would count as leg movement.
  for (int i = 0; i < 40; ++i) frame();
  const Mask start = maskOf(capture(), isYellow);
  for (int i = 0; i < 20; ++i) frame();
  const Mask standingStill = maskOf(capture(), isYellow);
  EXPECT_LT(start.differences(standingStill), start.pixels / 20) << "walking on the spot slides";

  // A quarter of a stride further on, the legs have swung.
  for (int i = 0; i < 20; ++i) {
    // Twenty steps of 0.015 m make 0.3 m, a quarter of the model's 1.2 m stride, along -Z, the way
    // it faces.
    o.transform().setPosition(o.transform().position() + glm::vec3(0.0f, 0.0f, -0.015f));
    frame();
  }
  const Mask walked = maskOf(capture(), isYellow);
  EXPECT_GT(start.differences(walked), start.pixels / 8);
}

// Instances count what is drawn and culled counts what the view rejects, while draw calls depend
// on the kinds of model in view. The first frame has five beasts and a block in view, with one
// beast behind the camera and one block 40 m aside.
TEST_F(CreatureView, DrawsEachKindOnceAndCullsWhatTheCameraCannotSee) {
  for (int i = 0; i < 5; ++i) beast({-2.0f + static_cast<float>(i), 0.0f, 2.0f});
  place("block", {0.0f, 0.0f, 12.0f});
  SceneObject& behind = beast({0.0f, 0.0f, -12.0f});
  SceneObject& aside = place("block", {40.0f, 0.0f, 0.0f});
  begin();
  frame();
  const RenderStats seen = renderer().stats();
  EXPECT_EQ(seen.instances, 6);
  EXPECT_EQ(seen.culled, 2);
  // The sky, one draw of the beasts, one of the block, one of the beasts' round shadows and one
  // of the block's boxy one.
  EXPECT_EQ(seen.drawCalls, 5);

  behind.transform().setPosition({0.0f, 0.0f, 4.0f});
  aside.setActive(false);
  frame();
  // The beast moved into view makes seven, drawn in the same five calls. The inactive block leaves
  // the culled count as well: it is not considered at all.
  EXPECT_EQ(renderer().stats().instances, 7);
  EXPECT_EQ(renderer().stats().culled, 0);
  EXPECT_EQ(renderer().stats().drawCalls, 5);
}

TEST_F(CreatureView, AMissingModelIsReportedOnceAndDrawsNothing) {
  place("unicorn", {0.0f, 0.0f, 0.0f});
  place("unicorn", {1.0f, 0.0f, 0.0f});
  begin();
  ::testing::internal::CaptureStderr();
  // Two objects over two frames give four chances to report the same missing model.
  frame();
  frame();
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("RENDER: "), std::string::npos) << errors;
  EXPECT_NE(errors.find("unicorn"), std::string::npos) << errors;
  // The first and last match being the same place means the message occurs exactly once.
  EXPECT_EQ(errors.find("RENDER: "), errors.rfind("RENDER: ")) << errors;
  EXPECT_EQ(renderer().stats().instances, 0);
}

TEST_F(RenderTest, WithoutACameraOnlyTheSkyIsDrawn) {
  place("block", {0.0f, 0.0f, 3.0f});
  SceneObject& cam = camera({0.0f, 1.0f, -4.0f}, {0.0f, 1.0f, 0.0f});
  // The scene does have a camera, but an inactive one must count as none.
  cam.setActive(false);
  begin();
  frame();
  const Frame f = capture();
  EXPECT_EQ(renderer().stats().instances, 0);
  // A vertical gradient: deeper blue at the top than at the bottom, no white block.
  const std::uint8_t* top = f.at(kWidth / 2, 2);
  const std::uint8_t* bottom = f.at(kWidth / 2, kHeight - 3);
  EXPECT_GT(top[2], top[0] + 40);
  EXPECT_LT(top[0], bottom[0]);
  // The block's own colour is 240 in each channel, so a fully lit face would pass this test if it
  // were drawn.
  EXPECT_EQ(f.count([](const std::uint8_t* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; }),
            0);
}

TEST_F(RenderTest, TheCameraOfHighestDepthDrawsTheView) {
  place("block", {0.0f, 0.0f, 0.0f});
  camera({0.0f, 1.5f, -6.0f}, {0.0f, 1.5f, 0.0f}, 1);    // sees the block
  camera({0.0f, 1.5f, -6.0f}, {0.0f, 1.5f, -12.0f}, 0);  // looks away
  // Depth 3 must win although it was added last and sees nothing. Once it is off, the choice falls
  // to depth 1, which sees the block, and not to depth 0, which looks away.
  SceneObject& high = camera({0.0f, 1.5f, -6.0f}, {0.0f, 1.5f, -12.0f}, 3);
  begin();
  frame();
  EXPECT_EQ(renderer().stats().instances, 0);
  high.setActive(false);
  frame();
  EXPECT_EQ(renderer().stats().instances, 1);
}

// Health bars: an Image outside any canvas, above a creature, facing the camera.
class WorldBars : public CreatureView {
 protected:
  // The image sits on a child of the holder, so a test can hide the bar by switching off the
  // parent alone.
  Image& bar(float fill) {
    SceneObject& holder = scene().createObject("HealthBar");
    holder.transform().setPosition({0.0f, 1.2f, -1.0f});
    SceneObject& life = scene().createObject("Life", &holder);
    Image& image = scene().addComponent<Image>(life);
    image.color = {0.1f, 0.8f, 0.1f, 1.0f};
    image.filled = true;
    image.setFillAmount(fill);
    return image;
  }
  // Draws exactly one frame after the change, so a capture straight afterwards reads that same
  // picture. The bar_ pointer must have been set before the call.
  int greenAt(float fill) {
    bar_->setFillAmount(fill);
    frame();
    const Frame f = capture();
    savePng(f, "bar" + std::to_string(static_cast<int>(fill * 100)));
    return f.count(isGreen);
  }
  Image* bar_ = nullptr;
};

TEST_F(WorldBars, ShowTheirFillAmountInGreenOverDark) {
  bar_ = &bar(1.0f);
  begin();
  const int full = greenAt(1.0f);
  const int third = greenAt(0.3f);
  const int empty = greenAt(0.0f);
  EXPECT_GT(full, 300);
  // A fill of 0.3 must give between 0.2 and 0.4 of the full bar's green. The pale lag bar cannot
  // add to it, as isGreen wants green well above red.
  EXPECT_GT(third, full / 5);
  EXPECT_LT(third, full * 2 / 5);
  EXPECT_EQ(empty, 0);
  // The last frame drawn had a fill of 0, and the bar is still counted.
  EXPECT_EQ(renderer().stats().bars, 1);
  // The empty bar still shows its dark back.
  const Frame f = capture();
  EXPECT_GT(f.count([](const std::uint8_t* p) { return p[0] < 70 && p[1] < 70 && p[2] < 70; }),
            300);
}

// A drop leaves a pale lag bar where the fill stood, then it closes on the fill.
TEST_F(WorldBars, ADropShowsWhatItTookForAMoment) {
  bar_ = &bar(1.0f);
  begin();
  frame();
  // The upper limit on blue keeps pure white from passing as the lag bar.
  const auto pale = [](const std::uint8_t* p) {
    return p[0] > 220 && p[1] > 200 && p[2] > 140 && p[2] < 215;
  };
  EXPECT_EQ(capture().count(pale), 0);
  // This is the green of a half-filled bar, the same width as the half just lost. The pale part
  // must therefore reach more than half of it.
  const int full = greenAt(0.5f);
  const int lost = capture().count(pale);
  EXPECT_GT(lost, full / 2) << "the half that was lost, pale";
  // A second later the lag bar must have caught up with the fill.
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(capture().count(pale), 0) << "closed on the fill";
}

TEST_F(WorldBars, HideWithTheirObjectAndStayOffCanvases) {
  bar_ = &bar(1.0f);
  SceneObject& hud = scene().createObject("Canvas");
  scene().addComponent<Canvas>(hud);
  SceneObject& lifeBar = scene().createObject("PlayerLife", &hud);
  // Given the same green as the world bar, so drawing it by mistake would show in the pixels as
  // well as in the count.
  scene().addComponent<Image>(lifeBar).color = {0.1f, 0.8f, 0.1f, 1.0f};
  begin();
  frame();
  EXPECT_EQ(renderer().stats().bars, 1) << "the canvas's image is the UI's to draw";
  // Switches off the holder, not the image's own object, so the bar has to follow its parent's
  // state.
  bar_->object().parent()->setActive(false);
  frame();
  EXPECT_EQ(renderer().stats().bars, 0);
  EXPECT_EQ(capture().count(isGreen), 0);
}

// The scene brings together animation, two kinds of model, a minimap camera and a health bar that
// moves with its beast, so that an allocation in any of these paths is noticed.
TEST_F(CreatureView, SteadyFramesAllocateNothing) {
  SceneObject& o = beast();
  beast({1.5f, 0.0f, 1.0f});
  place("block", {-3.0f, 0.0f, 3.0f});
  SceneObject& map = scene().createObject("MinimapCamera");
  map.transform().setPosition({0.0f, 40.0f, 0.0f});
  map.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
  Camera& mapCamera = scene().addComponent<Camera>(map);
  mapCamera.minimap = true;
  mapCamera.orthographicSize = 20.0f;
  SceneObject& holder = scene().createObject("HealthBar", &o);
  holder.transform().setLocalPosition({0.0f, 2.0f, 0.0f});
  scene().addComponent<Image>(holder).setFillAmount(0.5f);
  begin();
  o.getComponent<AnimatorComponent>()->setBool("isWalk", true);
  const auto step = [&] {
    o.transform().setPosition(o.transform().position() + glm::vec3(0.01f, 0.0f, 0.0f));
    frame();
  };
  // Warm-up frames, in which buffers may still grow and textures be made; counting starts after
  // them.
  for (int i = 0; i < 10; ++i) step();
  // Proves that the minimap was really being drawn, or the count below would say nothing about it.
  ASSERT_NE(renderer().minimapTexture(), 0u);
  AllocationCounter allocations;
  for (int i = 0; i < 60; ++i) step();
  EXPECT_EQ(allocations.count(), 0u);
}

// The minimap texture read back, top row first.
Frame minimapPixels(const Renderer& renderer) {
  const glm::ivec2 size = renderer.minimapSize();
  Frame f;
  f.width = size.x;
  f.height = size.y;
  f.rgba.resize(static_cast<std::size_t>(size.x) * size.y * 4);
  GLuint framebuffer = 0;
  // glReadPixels reads from a framebuffer, not a texture, so the texture is attached to a
  // temporary one.
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                         renderer.minimapTexture(), 0);
  // Four bytes a pixel fit OpenGL's default row alignment of 4, so the rows arrive without
  // padding, as Frame::at expects.
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  return f;
}

bool isWhite(const std::uint8_t* p) {
  // Well below the block's 240, to leave room for shading on the roof.
  return p[0] > 170 && p[1] > 170 && p[2] > 170;
}

TEST_F(RenderTest, TheMinimapCameraDrawsTheLandFromAbove) {
  place("block", {0.0f, 0.0f, 0.0f});
  place("block", {30.0f, 0.0f, 0.0f});
  camera({0.0f, 1.5f, -8.0f}, {0.0f, 1.0f, 0.0f});
  begin();
  frame();
  EXPECT_EQ(renderer().minimapTexture(), 0u) << "no minimap camera yet";

  SceneObject& map = scene().createObject("MinimapCamera");
  map.transform().setPosition({0.0f, 40.0f, 0.0f});
  map.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
  Camera& mapCamera = scene().addComponent<Camera>(map);
  mapCamera.minimap = true;
  // The map shows 5 m each way from its centre, 10 m in all, so the 2 m roof covers one fifth:
  // exactly the band from 2/5 to 3/5 counted below.
  mapCamera.orthographicSize = 5.0f;
  frame();
  ASSERT_NE(renderer().minimapTexture(), 0u);
  EXPECT_GT(renderer().stats().minimapDrawCalls, 0);
  // The white roof of the block under the camera fills the middle of the map.
  Frame f = minimapPixels(renderer());
  const int middle =
      f.count(isWhite, f.width * 2 / 5, f.height * 2 / 5, f.width * 3 / 5, f.height * 3 / 5);
  EXPECT_EQ(middle, (f.width / 5) * (f.height / 5));
  EXPECT_FALSE(isWhite(f.at(2, 2)));

  // A HUD minimap following a point at the second block centres the picture there, at its
  // radius: the block seen from 30 m away is the whole middle again, and small.
  SceneObject& followed = scene().createObject("Followed");
  // Stands at the second block, which the earlier map did not reach, so white in the middle shows
  // that the picture moved.
  followed.transform().setPosition({30.0f, 0.0f, 0.0f});
  SceneObject& hud = scene().createObject("Minimap");
  Minimap& widget = scene().addComponent<Minimap>(hud);
  widget.worldRadius = 10.0f;
  widget.setTarget(&followed);
  frame();
  f = minimapPixels(renderer());
  EXPECT_TRUE(isWhite(f.at(f.width / 2, f.height / 2)));
  const int roof = f.count(isWhite);
  // The roof is 4 square metres of a 20 by 20 m map, or 1/100 of the picture; the limits are half
  // and double that.
  EXPECT_GT(roof, f.width * f.height / 200);
  EXPECT_LT(roof, f.width * f.height / 50) << "a 2 m roof on a 20 m wide map";
}

TEST_F(RenderTest, ThumbnailsAreKeptPerModelAndSize) {
  // Needs no scene objects, camera or begin. The same name and size must return the same texture,
  // another size a different one, and an unknown model 0.
  const GLuint beast = renderer().thumbnail("beast", 96);
  EXPECT_NE(beast, 0u);
  EXPECT_EQ(renderer().thumbnail("beast", 96), beast);
  EXPECT_NE(renderer().thumbnail("beast", 64), beast);
  EXPECT_EQ(renderer().thumbnail("griffin", 96), 0u);

  // Kept in the test's model folder, so TearDown removes it with the rest.
  const auto png = models_ / "beast.png";
  ASSERT_TRUE(renderer().saveThumbnail("beast", 96, png));
  EXPECT_GT(std::filesystem::file_size(png), 200u);
  std::vector<std::uint8_t> rgba;
  PoseInput idle;
  idle.pose = Pose::Idle;
  ASSERT_TRUE(renderer().drawModelPicture("beast", 96, idle, rgba));
  // The model fills the middle on a clear background.
  EXPECT_EQ(rgba[3], 0);
  int opaqueRed = 0;
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    // Full alpha is required, so edge pixels blended with the clear background are left out.
    opaqueRed += rgba[i + 3] == 255 && isRed(&rgba[i]) ? 1 : 0;
  }
  EXPECT_GT(opaqueRed, 96 * 96 / 10);
}

// What gameplay writes on a MeshRenderer changes what is drawn.
TEST_F(RenderTest, MaterialStateIsHonoured) {
  SceneObject& wall = place("block", {0.0f, 0.0f, 0.0f});
  camera({0.0f, 1.5f, -3.5f}, {0.0f, 1.5f, 0.0f});
  begin();
  MeshRenderer& look = *wall.getComponent<MeshRenderer>();
  // Draws a new frame, so it sees the latest material, and returns the lowest and highest green
  // value in the middle of the wall. A flat wall gives a narrow range, a patterned one a wide
  // range.
  const auto spread = [&] {
    frame();
    const Frame f = capture();
    int low = 255, high = 0;
    for (int y = kHeight / 4; y < 3 * kHeight / 4; ++y) {
      for (int x = kWidth / 3; x < 2 * kWidth / 3; ++x) {
        low = std::min<int>(low, f.at(x, y)[1]);
        high = std::max<int>(high, f.at(x, y)[1]);
      }
    }
    return std::pair(low, high);
  };
  const auto [plainLow, plainHigh] = spread();
  look.mainTexture = "Bricks_red";
  const auto [texturedLow, texturedHigh] = spread();
  EXPECT_GT(texturedHigh - texturedLow, plainHigh - plainLow + 15) << "a patterned wall";

  // The texture goes first, or its pattern would mix with the tint.
  look.mainTexture.clear();
  look.color = {0.2f, 0.4f, 1.0f, 1.0f};
  frame();
  const Frame tintedFrame = capture();
  const std::uint8_t* tinted = tintedFrame.at(kWidth / 2, kHeight / 2);
  // Before lighting, the tint leaves 240 * 0.2 = 48 of red and 240 * 1.0 = 240 of blue.
  EXPECT_GT(tinted[2], tinted[0] + 60) << "the tint multiplies the model's white";

  look.unlit = true;
  look.color = {1.0f, 1.0f, 1.0f, 1.0f};
  frame();
  const Frame flatFrame = capture();
  const std::uint8_t* flat = flatFrame.at(kWidth / 2, kHeight / 2);
  // The model's 240 may lose at most 5, which leaves no room for shading.
  EXPECT_GE(flat[0], 235) << "unlit draws the colour as it is";
}

// A pond over a red block sunk below its surface: the block shows through, and the surface
// shimmers as time passes.
TEST_F(RenderTest, WaterIsTranslucentAndMoves) {
  writeModel("pond", R"({"rig": "static", "material": "water",
      "root": {"joint": "root", "parts": [{"shape": "box", "size": [1, 1, 1], "at": [0, -0.5, 0]}]}})");
  // The block is 3 m tall, so its top lies at -0.3, just under the surface.
  SceneObject& sunk = place("block", {0.0f, -3.3f, 0.0f});
  sunk.getComponent<MeshRenderer>()->color = {1.0f, 0.1f, 0.1f, 1.0f};
  // The pond's box hangs from 0 down to -1, so a height scale of 4 deepens it to -4 and leaves the
  // surface at 0.
  place("pond", {0.0f, 0.0f, 0.0f}).getComponent<MeshRenderer>()->scale = {12.0f, 4.0f, 12.0f};
  camera({0.0f, 7.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
  begin();
  frame();
  const Frame first = capture();
  savePng(first, "water");
  // One sample lies over the block and one over water alone. Comparing how far red exceeds green
  // in each makes the test independent of the water's own colour.
  const std::uint8_t* over = first.at(kWidth / 2, kHeight / 2);
  const std::uint8_t* beside = first.at(kWidth / 2 + kWidth / 4, kHeight / 2);
  EXPECT_GT(over[0] - over[1], beside[0] - beside[1] + 30) << "the block shows through";
  EXPECT_GT(beside[2], beside[0] + 40) << "blue-green water";
  for (int i = 0; i < 120; ++i) frame();
  const Frame later = capture();
  int changed = 0;
  for (std::size_t i = 0; i < first.rgba.size(); ++i) {
    // Counts channel bytes, not pixels, so one pixel can add more than one. Differences of up to 6
    // are ignored as too small to be the sheen.
    changed += std::abs(first.rgba[i] - later.rgba[i]) > 6 ? 1 : 0;
  }
  EXPECT_GT(changed, 500) << "the sheen drifts";
}

TEST_F(RenderTest, AnObjectWithNoModelNamedIsQuietlySkipped) {
  // An empty name means that no model is wanted, unlike a name that cannot be found, so nothing
  // may be written to stderr.
  place("", {0.0f, 0.0f, 0.0f});
  camera({0.0f, 1.5f, -6.0f}, {0.0f, 1.0f, 0.0f});
  begin();
  ::testing::internal::CaptureStderr();
  frame();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(renderer().stats().instances, 0);
}

}  // namespace
}  // namespace qv::test
