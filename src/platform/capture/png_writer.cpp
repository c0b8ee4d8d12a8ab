#include "platform/capture/png_writer.h"

#include <fcntl.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace qv {
namespace {

constexpr int kChannels = 4;

struct FileSink {
  int fd = -1;
  bool failed = false;
};

void writeAll(void* context, void* data, int size) {
  auto* sink = static_cast<FileSink*>(context);
  auto* bytes = static_cast<const char*>(data);
  auto left = static_cast<std::size_t>(size);
  while (!sink->failed && left > 0) {
    const ssize_t written = ::write(sink->fd, bytes, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      sink->failed = true;
      return;
    }
    bytes += written;
    left -= static_cast<std::size_t>(written);
  }
}

bool encodeTo(int fd, int width, int height, const std::uint8_t* rgba, bool flipRows) {
  FileSink sink{fd};
  // stb keeps the flip as a process-wide setting; it is set for this one call and put back.
  stbi_flip_vertically_on_write(flipRows ? 1 : 0);
  const int ok =
      stbi_write_png_to_func(writeAll, &sink, width, height, kChannels, rgba, width * kChannels);
  stbi_flip_vertically_on_write(0);
  return ok != 0 && !sink.failed;
}

// Makes the rename itself survive a power cut, not only the file's bytes.
void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::optional<std::string> notReplaceable(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return std::nullopt;
  // Renaming over it would put a PNG where a device, a pipe or a link stood: as root, a capture
  // to /dev/null would replace the system's device.
  const char* kind = S_ISLNK(info.st_mode)                            ? "a symlink"
                     : S_ISDIR(info.st_mode)                          ? "a folder"
                     : S_ISFIFO(info.st_mode)                         ? "a FIFO"
                     : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                      : "not a regular file";
  return std::string(kind) + ", left as it is";
}

bool writePng(const std::filesystem::path& path, int width, int height, const std::uint8_t* rgba,
              bool flipRows) {
  if (rgba == nullptr || width <= 0 || height <= 0 ||
      width > std::numeric_limits<int>::max() / kChannels || path.filename().empty() ||
      notReplaceable(path)) {
    return false;
  }
  const std::filesystem::path folder = path.parent_path();
  std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  std::vector<char> tempName(pattern.begin(), pattern.end());
  tempName.push_back('\0');
  const int fd = ::mkstemp(tempName.data());
  if (fd < 0) return false;

  bool ok = encodeTo(fd, width, height, rgba, flipRows);
  // mkstemp makes the file private; a screenshot is an ordinary user file.
  ok = ok && ::fchmod(fd, 0644) == 0;
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && std::rename(tempName.data(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tempName.data());
    return false;
  }
  syncFolder(folder);
  return true;
}

}  // namespace qv
