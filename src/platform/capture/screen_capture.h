#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/capture/frame_source.h"

namespace qv {

// Reads the source's current frame into `scratch` and writes it to `path` as a PNG, top row first
// whatever the source's row order. The size is taken at every capture, so a window resized
// between two captures gives files of different sizes. False when nothing was written; as with
// writePng, nothing is reported.
bool captureToPng(FrameSource& source, const std::filesystem::path& path,
                  std::vector<std::uint8_t>& scratch);

}  // namespace qv
