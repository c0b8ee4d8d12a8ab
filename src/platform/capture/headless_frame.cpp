#include "platform/capture/headless_frame.h"

#include <cstddef>

namespace qv {

bool HeadlessFrame::readPixels(std::vector<std::uint8_t>& rgba) {
  // The sky-blue clear colour every scene's camera starts from.
  constexpr std::uint8_t kClear[4] = {90, 150, 210, 255};
  rgba.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    for (int c = 0; c < 4; ++c) rgba[i + c] = kClear[c];
  }
  return true;
}

}  // namespace qv
