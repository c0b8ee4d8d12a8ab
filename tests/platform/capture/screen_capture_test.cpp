/*
 * Runs captureToPng from a fake frame source to a file on disk and decodes the result. The fake's
 * size changes between captures, as a window's does, and each file must have the size of its
 * moment. Failed captures must return false and leave the last good file unchanged.
 */
#include "platform/capture/screen_capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/capture/png_file.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A frame read back the way GL does it: bottom row first, at whatever size the window has now.
class FakeFrame final : public FrameSource {
 public:
  int width() const override { return width_; }
  int height() const override { return height_; }
  bool rowsBottomUp() const override { return true; }
  bool readPixels(std::vector<std::uint8_t>& rgba) override {
    if (!available_) return false;
    rgba = test::positionPixels(width_, height_, true);
    return true;
  }

  // Public so that a test can resize the frame or make it unavailable between captures.
  int width_ = 0;
  int height_ = 0;
  bool available_ = true;
};

TEST(ScreenCapture, EachCaptureTakesTheFrameAtItsCurrentSize) {
  const fs::path dir = fs::temp_directory_path() / ("qv_screen_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path path = dir / "Camerascreenshot.png";
  FakeFrame frame;
  std::vector<std::uint8_t> scratch;

  frame.width_ = 8;
  frame.height_ = 6;
  ASSERT_TRUE(captureToPng(frame, path, scratch));
  EXPECT_EQ(test::readPngHeader(test::readFile(path)).width, 8u);

  // The frame shrinks from 48 pixels to 36, so pixels left over from the first capture must not
  // reach the second file.
  frame.width_ = 12;
  frame.height_ = 3;
  ASSERT_TRUE(captureToPng(frame, path, scratch));
  const std::string written = test::readFile(path);
  EXPECT_EQ(test::readPngHeader(written).width, 12u);
  EXPECT_EQ(test::readPngHeader(written).height, 3u);
  EXPECT_EQ(test::decodePng(written), test::positionPixels(12, 3, false)) << "top row first";

  frame.available_ = false;
  EXPECT_FALSE(captureToPng(frame, path, scratch));
  // Made available again so that the zero width alone is what makes the next capture fail.
  frame.available_ = true;
  frame.width_ = 0;
  EXPECT_FALSE(captureToPng(frame, path, scratch));
  EXPECT_EQ(test::readFile(path), written);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qv
