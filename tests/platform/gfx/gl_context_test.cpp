/*
 * Creates a real offscreen context, draws into it and reads the pixels back, then links a good and
 * a broken shader program. A second test asks for a window with no display available and checks
 * that the error offers alternatives.
 */
#include "platform/gfx/gl_context.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qv {
namespace {

TEST(GlContext, OffscreenDrawsFramesThatReadBack) {
  std::string error;
  auto context =
      GlContext::create({.mode = DisplayMode::Offscreen, .width = 64, .height = 32}, error);
  ASSERT_TRUE(context) << error;
  EXPECT_EQ(context->width(), 64);
  EXPECT_EQ(context->height(), 32);

  glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  GlFrameSource frame(*context);
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(frame.readPixels(rgba));
  ASSERT_EQ(rgba.size(), 64u * 32u * 4u);
  EXPECT_EQ(rgba[0], 255);
  // Half of 255 is 127.5, which may be stored as 127 or 128, hence the tolerance of 1.
  EXPECT_NEAR(rgba[1], 128, 1);
  EXPECT_EQ(rgba[2], 0);

  EXPECT_EQ(linkProgram(*context, "void main() { gl_Position = vec4(0); }",
                        "out vec4 c; void main() { c = vec4(1); }", error) != 0u,
            true)
      << error;
  // Failure is reported as program 0, with the shader stage named in the message.
  EXPECT_EQ(linkProgram(*context, "void main() { undefined_call(); }",
                        "out vec4 c; void main() { c = vec4(1); }", error),
            0u);
  EXPECT_NE(error.find("vertex shader"), std::string::npos) << error;
}

TEST(GlContext, WindowWithoutADisplayNamesTheWaysOut) {
  const char* display = std::getenv("DISPLAY");
  // Copied because the pointer from getenv may stop being valid once the environment is changed.
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  std::string error;
  auto context = GlContext::create({.mode = DisplayMode::Window}, error);
  if (display) setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_FALSE(context);
  EXPECT_NE(error.find("--offscreen"), std::string::npos) << error;
  EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

}  // namespace
}  // namespace qv
