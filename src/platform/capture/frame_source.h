#pragma once

#include <cstdint>
#include <vector>

namespace qv {

// Where a screenshot's pixels come from: the renderer's last drawn frame. Read it after drawing
// and before the frame is presented; the back buffer's contents are gone after a swap.
class FrameSource {
 public:
  virtual ~FrameSource() = default;

  virtual int width() const = 0;
  virtual int height() const = 0;
  // Fills rgba with width() x height() RGBA pixels, 8 bits a channel, rows packed. The vector is
  // resized as needed, so a caller that keeps it pays for the memory once. False when there is
  // no frame to read.
  virtual bool readPixels(std::vector<std::uint8_t>& rgba) = 0;
  // GL reads the bottom row first.
  virtual bool rowsBottomUp() const = 0;
};

}  // namespace qv
