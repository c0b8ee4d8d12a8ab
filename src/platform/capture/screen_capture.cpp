/*
 * Takes one frame's size and pixels from a FrameSource and hands them to writePng with the
 * source's row order.
 */
#include "platform/capture/screen_capture.h"

#include "platform/capture/png_writer.h"

namespace qv {

bool captureToPng(FrameSource& source, const std::filesystem::path& path,
                  std::vector<std::uint8_t>& scratch) {
  const int width = source.width();
  const int height = source.height();
  if (width <= 0 || height <= 0 || !source.readPixels(scratch)) return false;
  // Widened before multiplying so the product is not computed in int; writePng gets a bare
  // pointer, so a short buffer must be refused here.
  const auto needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
  if (scratch.size() < needed) return false;
  return writePng(path, width, height, scratch.data(), source.rowsBottomUp());
}

}  // namespace qv
