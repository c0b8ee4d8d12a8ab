// Console scripts: any text runs or stops with exit 1 or 2 and a message, never a crash or a
// hang. One game serves every input; each starts from an empty store and fresh globals, as a new
// run of the console does.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/core/globals.h"
#include "platform/store/progress_store.h"
#include "run/console.h"
#include "run/game.h"

namespace {

// Scripts that ask for long runs are fine but slow; the fuzzer's time goes to the parser. The
// budget is in frames of 1/60 s; scene loads are the other cost.
bool affordable(std::string_view script) {
  int lines = 0, loads = 0;
  double frames = 0;
  std::istringstream in{std::string(script)};
  for (std::string line; std::getline(in, line);) {
    if (++lines > 40) return false;
    std::istringstream words(line);
    std::string command, argument;
    words >> command >> argument;
    const double n = std::strtod(argument.c_str(), nullptr);
    if (command == "scene.load" && ++loads > 2) return false;
    if (command == "frames") frames += n;
    if (command == "seconds") frames += n * 60;
    if (command == "dt" && !(n >= 1.0 / 600)) return false;  // slow motion: many frames a second
    if (!(frames <= 120)) return false;
  }
  return true;
}

qv::Game& game() {
  static qv::Game* instance = [] {
    qv::GameOptions options;
    options.assetsDir = std::filesystem::path(QV_SOURCE_DIR) / "assets";
    options.dataDir =
        std::filesystem::temp_directory_path() / ("qv-fuzz-console-" + std::to_string(getpid()));
    return new qv::Game(options);
  }();
  return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  if (size > 4096 || !affordable(script)) return 0;
  qv::Game& g = game();
  g.services().store->deleteAll();
  qv::globals().resetAll();
  std::ostream nowhere(nullptr);
  qv::Console console(g, nowhere);
  std::istringstream in{std::string(script)};
  const int status = console.run(in, "fuzz.qvs");
  qv::fuzz::check(status == 0 || status == 1 || status == 2, "the console exits 0, 1 or 2",
                  std::to_string(status));
  return 0;
}
