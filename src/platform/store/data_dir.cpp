#include "platform/store/data_dir.h"

#include <cstdlib>
#include <system_error>

namespace qv {
namespace {

constexpr const char* kAppFolder = "quorvane";

// An unset, empty or relative variable is ignored, as the XDG base directory rules ask: a
// relative one would move the store with the working folder.
std::filesystem::path absoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path{};
}

}  // namespace

std::filesystem::path defaultDataDir() {
  if (auto xdg = absoluteFromEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / kAppFolder;
  if (auto home = absoluteFromEnv("HOME"); !home.empty()) {
    return home / ".local" / "share" / kAppFolder;
  }
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) temp = "/tmp";
  return temp / kAppFolder;
}

}  // namespace qv
