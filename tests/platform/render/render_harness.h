#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/controller_library.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/gfx/gl_context.h"
#include "platform/render/model.h"
#include "platform/render/renderer.h"

namespace qv::test {

// A drawn frame read back, top row first.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  const std::uint8_t* at(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
  // Pixels that pass `test` within the rectangle [x0, x1) x [y0, y1).
  int count(const std::function<bool(const std::uint8_t*)>& test, int x0 = 0, int y0 = 0,
            int x1 = -1, int y1 = -1) const;
};

// Which pixels pass, and their bounding box.
struct Mask {
  std::vector<bool> on;
  int pixels = 0;
  int left = 0, right = -1, top = 0, bottom = -1;  // inclusive; top is the highest row
  int differences(const Mask& other) const;
};
Mask maskOf(const Frame& frame, const std::function<bool(const std::uint8_t*)>& test);

// An offscreen GL context, a renderer over a folder of test models written by the fixture,
// and a hand-built scene with the shipped animator controllers. Frames are drawn with a fixed
// time step; nothing else in the scene runs but the animators.
class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;
  static constexpr float kDt_s = 1.0f / 60.0f;

  void SetUp() override;
  void TearDown() override;

  // Writes a model file into the test folder.
  void writeModel(const std::string& name, const std::string& json);
  Scene& scene() { return *scene_; }
  SceneObject& place(const std::string& model, glm::vec3 at, float yawDegrees = 0.0f,
                     SceneObject* parent = nullptr);
  // A perspective camera at `eye` looking at `target`.
  SceneObject& camera(glm::vec3 eye, glm::vec3 target, int depth = 0);
  void begin() { scene_->begin(); }
  // Advances the clock one step, runs the animators and draws.
  void frame();
  Frame capture();
  Renderer& renderer() { return *renderer_; }
  void savePng(const Frame& f, const std::string& name) const;

  static std::unique_ptr<GlContext> context_;
  std::filesystem::path models_;
  Clock clock_;
  Services services_;
  std::unique_ptr<ControllerLibrary> animators_;
  std::unique_ptr<ModelLibrary> library_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Scene> scene_;
};

// A four-legged test creature: a red body and head, yellow legs, a grey tail, facing +Z.
extern const char* const kBeastModel;
// A plain static block, 2 m wide, 3 m tall, white.
extern const char* const kBlockModel;

bool isRed(const std::uint8_t* p);
bool isYellow(const std::uint8_t* p);
bool isBeast(const std::uint8_t* p);
bool isGreen(const std::uint8_t* p);

}  // namespace qv::test
