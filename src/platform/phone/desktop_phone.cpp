#include "platform/phone/desktop_phone.h"

#include <SDL.h>

#include <memory>
#include <utility>

#include "platform/core/log.h"
#include "platform/phone/device_phone.h"
#include "platform/phone/spawn.h"
#include "platform/phone/url_policy.h"

namespace qv {
namespace {

// For messages: a refused link may hold anything, so it is shown with its control characters
// masked and cut to a readable length.
std::string printable(std::string_view text) {
  constexpr std::size_t kMaxShown = 200;
  std::string shown;
  for (char c : text.substr(0, kMaxShown)) {
    const auto byte = static_cast<unsigned char>(c);
    shown.push_back(byte < 0x20 || byte == 0x7f ? '?' : c);
  }
  if (text.size() > kMaxShown) shown += "...";
  return shown;
}

}  // namespace

std::unique_ptr<Phone> makeDevicePhone() {
  return std::make_unique<DesktopPhone>();
}

DesktopPhone::DesktopPhone()
    : DesktopPhone([](const std::vector<std::string>& argv) { return spawnDetached(argv) > 0; }) {}

DesktopPhone::DesktopPhone(Spawner spawner) : spawner_(std::move(spawner)) {}

void DesktopPhone::openUrl(std::string_view url) {
  log_.openUrl(url);
  if (const auto refusal = urlRefusal(url)) {
    logWarning("PHONE", "refused to open \"" + printable(url) + "\": " + std::string(*refusal));
    return;
  }
  // A market:// link goes to xdg-open as it is; a desktop with a store client registers for it.
  spawner_({"xdg-open", std::string(url)});
}

void DesktopPhone::shareText(std::string_view text, std::string_view title) {
  log_.shareText(text);
  const std::string owned(text);
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(owned.c_str()) == 0) {
    logWarning("PHONE", std::string(title) + ": text copied to the clipboard");
    return;
  }
  logWarning("PHONE", std::string(title) + ": " + printable(text));
}

}  // namespace qv
