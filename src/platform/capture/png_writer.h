#pragma once

#include <cstdint>
#include <filesystem>

namespace qv {

// Encodes width x height RGBA pixels (8 bits a channel, rows packed) as a PNG and puts it at
// `path`, replacing any file there in one step: the PNG is written beside it, flushed to disk and
// renamed over it, so a reader sees the old file or the new one, never half of one. flipRows
// reverses the row order first, for buffers read back bottom row first.
// Returns false when the image cannot be written; the old file is then untouched. Nothing is
// printed or thrown: a lost screenshot is not worth interrupting play for.
bool writePng(const std::filesystem::path& path, int width, int height, const std::uint8_t* rgba,
              bool flipRows);

}  // namespace qv
