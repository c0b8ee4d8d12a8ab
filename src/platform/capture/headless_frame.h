#pragma once

#include "platform/capture/frame_source.h"

namespace qv {

// The frame of a run without a window: the renderer draws nothing, so the frame is the clear
// colour over the whole screen, at a landscape phone's size unless told otherwise.
class HeadlessFrame final : public FrameSource {
 public:
  HeadlessFrame(int width = 1280, int height = 720) : width_(width), height_(height) {}

  int width() const override { return width_; }
  int height() const override { return height_; }
  bool readPixels(std::vector<std::uint8_t>& rgba) override;
  bool rowsBottomUp() const override { return false; }
  void resize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  int width_;
  int height_;
};

}  // namespace qv
