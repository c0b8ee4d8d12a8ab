/*
 * Builds a small world for each rendering test and turns what was drawn into numbers that can be
 * compared. SetUp writes the models and makes the library, renderer and scene. A test then places
 * objects and cameras, calls begin, and alternates frame, which advances time and draws, with
 * capture, which reads the picture back. The colour predicates are fed to Frame::count and maskOf
 * to find the model's parts by colour. Only the GL context outlives a test.
 */
#include "render_harness.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>

#include "platform/animation/animator_component.h"
#include "platform/capture/png_writer.h"
#include "platform/engine/register_platform.h"
#include "platform/scene_view/view_components.h"

namespace qv::test {

// Made by the first SetUp that finds it empty and reused by later tests in the process; TearDown
// leaves it alone.
std::unique_ptr<GlContext> RenderTest::context_;

// Heights add up from parent to child: the body is at 0.8, a leg joint 0.2 below it, and the leg's
// 0.6 box hangs from the joint, so the feet rest at 0. The three colours are what isRed and
// isYellow tell apart, so a change here must keep them in step.
const char* const kBeastModel = R"({
  "rig": "quadruped",
  "stride": 1.2,
  "root": {
    "joint": "body", "at": [0, 0.8, 0],
    "parts": [{"shape": "box", "size": [0.6, 0.5, 1.4], "color": "#e01818"}],
    "children": [
      {"joint": "neck", "at": [0, 0.2, 0.65],
       "parts": [{"shape": "box", "size": [0.25, 0.4, 0.25], "at": [0, 0.15, 0], "color": "#e01818"}],
       "children": [
         {"joint": "head", "at": [0, 0.35, 0.1],
          "parts": [{"shape": "box", "size": [0.4, 0.35, 0.5], "at": [0, 0, 0.15], "color": "#e01818"}],
          "children": [
            {"joint": "jaw", "at": [0, -0.15, 0.1],
             "parts": [{"shape": "box", "size": [0.3, 0.08, 0.35], "at": [0, -0.04, 0.15], "color": "#e01818"}]}
          ]}
       ]},
      {"joint": "tail", "at": [0, 0.1, -0.7],
       "parts": [{"shape": "box", "size": [0.1, 0.1, 0.6], "at": [0, 0, -0.3], "color": "#808080"}]},
      {"joint": "leg_fl", "at": [0.22, -0.2, 0.55],
       "parts": [{"shape": "box", "size": [0.14, 0.6, 0.14], "at": [0, -0.3, 0], "color": "#e8c010"}]},
      {"joint": "leg_fr", "at": [-0.22, -0.2, 0.55],
       "parts": [{"shape": "box", "size": [0.14, 0.6, 0.14], "at": [0, -0.3, 0], "color": "#e8c010"}]},
      {"joint": "leg_bl", "at": [0.22, -0.2, -0.55],
       "parts": [{"shape": "box", "size": [0.14, 0.6, 0.14], "at": [0, -0.3, 0], "color": "#e8c010"}]},
      {"joint": "leg_br", "at": [-0.22, -0.2, -0.55],
       "parts": [{"shape": "box", "size": [0.14, 0.6, 0.14], "at": [0, -0.3, 0], "color": "#e8c010"}]}
    ]
  }
})";

const char* const kBlockModel = R"({
  "rig": "static",
  "root": {"joint": "root",
           "parts": [{"shape": "box", "size": [2, 3, 2], "at": [0, 1.5, 0], "color": "#f0f0f0"}]}
})";

// A negative x1 or y1 means the frame's own edge, so the defaults count the whole picture. Other
// bounds are not clamped and must lie inside the frame.
int Frame::count(const std::function<bool(const std::uint8_t*)>& test, int x0, int y0, int x1,
                 int y1) const {
  if (x1 < 0) x1 = width;
  if (y1 < 0) y1 = height;
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
  }
  return n;
}

Mask maskOf(const Frame& frame, const std::function<bool(const std::uint8_t*)>& test) {
  Mask m;
  m.on.resize(static_cast<std::size_t>(frame.width) * frame.height);
  // Left and top start past the last pixel so that the first match pulls them in. With no match,
  // left stays above right and top above bottom, and a loop over the box runs zero times.
  m.left = frame.width;
  m.top = frame.height;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (!test(frame.at(x, y))) continue;
      m.on[static_cast<std::size_t>(y) * frame.width + x] = true;
      ++m.pixels;
      m.left = std::min(m.left, x);
      m.right = std::max(m.right, x);
      m.top = std::min(m.top, y);
      m.bottom = std::max(m.bottom, y);
    }
  }
  return m;
}

int Mask::differences(const Mask& other) const {
  int n = 0;
  // Compares by index, so positions only correspond between masks of equal width.
  for (std::size_t i = 0; i < on.size() && i < other.on.size(); ++i) n += on[i] != other.on[i];
  return n;
}

bool isRed(const std::uint8_t* p) {
  // Ratios let the colour survive shading: #e01818 is 224, 24, 24, and at half the light 112, 12,
  // 12 still passes. The floor of 90 drops pixels too dark to judge.
  return p[0] > 90 && p[0] > 2 * p[1] && p[0] > 2 * p[2];
}
bool isYellow(const std::uint8_t* p) {
  // The leg colour 232, 192, 16 passes; the body's red fails on its green of 24.
  return p[0] > 110 && p[1] > 90 && p[2] * 2 < p[1];
}
bool isBeast(const std::uint8_t* p) {
  return isRed(p) || isYellow(p);
}
bool isGreen(const std::uint8_t* p) {
  return p[1] > 110 && p[1] > p[0] + 50 && p[1] > p[2] + 50;
}

// A failed ASSERT here makes GoogleTest skip the test body but still run TearDown, which may then
// find some pointers null.
void RenderTest::SetUp() {
  const char* root = std::getenv("QV_SOURCE_DIR");
  ASSERT_NE(root, nullptr) << "run through ctest, which sets QV_SOURCE_DIR";
  registerPlatformComponents();
  if (!context_) {
    std::string error;
    context_ = GlContext::create(
        {.mode = DisplayMode::Offscreen, .width = kWidth, .height = kHeight}, error);
    ASSERT_TRUE(context_) << error;
  }
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id and test name keep tests running in parallel out of each other's folders.
  models_ = std::filesystem::temp_directory_path() /
            ("qv_render_" + std::to_string(::getpid()) + "_" + info->name());
  std::filesystem::remove_all(models_);
  std::filesystem::create_directories(models_);
  writeModel("beast", kBeastModel);
  writeModel("block", kBlockModel);
  animators_ =
      std::make_unique<ControllerLibrary>(std::filesystem::path(root) / "assets" / "animators");
  // The scene is given the address of services_, so the controllers are put there before it is
  // made.
  services_.animators = animators_.get();
  library_ = std::make_unique<ModelLibrary>(models_);
  renderer_ = std::make_unique<Renderer>(*context_, *library_);
  ASSERT_TRUE(renderer_->ready());
  scene_ = std::make_unique<Scene>("render test", clock_, &services_);
}

void RenderTest::TearDown() {
  // Undone in reverse order of creation, since the renderer holds on to the library and the scene
  // was made last. The controllers stay until the fixture itself is destroyed, after the scene has
  // gone.
  scene_.reset();
  renderer_.reset();
  library_.reset();
  std::filesystem::remove_all(models_);
}

void RenderTest::writeModel(const std::string& name, const std::string& json) {
  std::ofstream(models_ / (name + ".json")) << json;
}

// The model's name also names the object. The position and yaw are relative to the parent, if
// there is one.
SceneObject& RenderTest::place(const std::string& model, glm::vec3 at, float yawDegrees,
                               SceneObject* parent) {
  SceneObject& o = scene_->createObject(model, parent);
  o.transform().setLocalPosition(at);
  o.transform().setEulerAngles({0.0f, yawDegrees, 0.0f});
  scene_->addComponent<MeshRenderer>(o).model = model;
  return o;
}

SceneObject& RenderTest::camera(glm::vec3 eye, glm::vec3 target, int depth) {
  SceneObject& o = scene_->createObject("Camera");
  o.transform().setPosition(eye);
  o.transform().lookAt(target);
  scene_->addComponent<Camera>(o).depth = depth;
  return o;
}

void RenderTest::frame() {
  // The clock moves first, so Update and the drawing both see the new time. Thirty calls are half
  // a second of scene time, however fast the machine is.
  clock_.time_s += kDt_s;
  clock_.deltaTime_s = kDt_s;
  scene_->dispatch(Callback::Update);
  renderer_->drawWorld(*scene_);
}

Frame RenderTest::capture() {
  GlFrameSource source(*context_);
  Frame f;
  f.width = source.width();
  f.height = source.height();
  std::vector<std::uint8_t> bottomUp;
  EXPECT_TRUE(source.readPixels(bottomUp));
  f.rgba.resize(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(f.width) * 4;
  for (int y = 0; y < f.height; ++y) {
    // OpenGL hands rows over from the bottom up: of 240 rows, row 0 here is taken from row 239
    // there.
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((f.height - 1 - y) * row), row,
                f.rgba.begin() + static_cast<std::ptrdiff_t>(y * row));
  }
  return f;
}

// For looking at a failing case: QV_RENDER_TEST_PNG=DIR keeps the frames a test checks.
void RenderTest::savePng(const Frame& f, const std::string& name) const {
  if (const char* dir = std::getenv("QV_RENDER_TEST_PNG")) {
    writePng(std::filesystem::path(dir) / (name + ".png"), f.width, f.height, f.rgba.data(), false);
  }
}

}  // namespace qv::test
