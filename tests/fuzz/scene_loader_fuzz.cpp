// Scene files: any text is a scene or a refusal with its place, never a crash or a hang.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/core/scene_loader.h"
#include "platform/engine/register_platform.h"
#include "run/register_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered =
      (qv::registerPlatformComponents(), qv::registerGameComponents(), true);
  (void)registered;
  static const qv::Clock clock;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto scene = qv::loadSceneText(text, "fuzz.json", "Fuzz", clock, nullptr, error);
  if (!scene) qv::fuzz::checkRefusal(error, "fuzz.json");
  return 0;
}
