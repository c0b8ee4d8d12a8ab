#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace qv {

// Encodes width x height RGBA pixels (8 bits a channel, rows packed) as a PNG and puts it at
// `path`, replacing any file there in one step: the PNG is written beside it, flushed to disk and
// renamed over it, so a reader sees the old file or the new one, never half of one. flipRows
// reverses the row order first, for buffers read back bottom row first.
// Returns false when the image cannot be written; the old file is then untouched. Nothing is
// printed or thrown: a lost screenshot is not worth interrupting play for.
// A path that exists as anything but a regular file (a FIFO, a device node, a symlink, a folder;
// looked at without following a symlink) is never replaced.
bool writePng(const std::filesystem::path& path, int width, int height, const std::uint8_t* rgba,
              bool flipRows);

// Why writePng would not replace what is at `path` ("a symlink, left as it is"), or nothing when
// the path is free or a regular file.
std::optional<std::string> notReplaceable(const std::filesystem::path& path);

}  // namespace qv
