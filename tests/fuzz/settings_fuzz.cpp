// The user's settings override: any file is applied over the shipped settings or refused with
// its place.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fuzz/fuzz_check.h"
#include "platform/core/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  static const fs::path shipped = fs::path(QV_SOURCE_DIR) / "assets" / "settings.json";
  static const fs::path user =
      fs::temp_directory_path() / ("qv-fuzz-settings-" + std::to_string(getpid()) + ".json");
  std::ofstream(user, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::string error;
  if (!qv::loadSettings(shipped, user, error)) qv::fuzz::checkRefusal(error, user.string());
  return 0;
}
